/*
 * Fills a program folder's database with a small fixed set of insurers, makes, clients and
 * policies, and records claims on them. prepara has to run first: it returns the generated keys in
 * a Base, and sinistro_auto and sinistro_re take that Base to tie a claim to its policy, its
 * nature and its insurer. Both give back the key of the claim, which a test needs to add log
 * entries or third parties. The rows carry padded, null and empty values on purpose, and the
 * expected texts of the tests depend on them.
 */
#pragma once
#include "support.h"

#include <QString>
#include <QVariant>

// The registers, clients and policies the claim tests work on.
namespace dados_sinistros {

// Keys of the seeded rows, zero until prepara fills them. The values come from the database, so
// tests pass these on instead of assuming a number.
struct Base {
    qint64 porto = 0, allianz = 0;
    qint64 vw = 0, fiat = 0;
    qint64 ana = 0, beto = 0;
    qint64 gol = 0, casa = 0;
    qint64 colisao = 0, roubo = 0, incendio = 0;
};

inline Base prepara(const testsupport::ProgramFolder &pf)
{
    Base b;
    b.porto = pf.insert("insert into seguradoras (nome) values ('PORTO SEGURO')");
    b.allianz = pf.insert("insert into seguradoras (nome) values ('ALLIANZ')");
    b.vw = pf.insert("insert into marcas (nome) values ('VOLKSWAGEN')");
    b.fiat = pf.insert("insert into marcas (nome) values ('FIAT')");
    b.ana = pf.insert("insert into clientes (nome, endereco, bairro, cidade, estado, cep, fones, profissao, cnh,"
                      " nascimento, exame, sexo, ecivil) values ('Ana Souza', 'Rua das Flores, 10', null, 'Santos',"
                      " 'SP', '11000-000', '13 3333-4444', 'Médica', '123456', '1980-03-15', '2026-01-20', 'F', '2')");
    b.beto = pf.insert("insert into clientes (nome, endereco, bairro, cidade, estado, cep)"
                       " values ('Beto Lima', 'Av. Central, 500', 'Centro', 'Campinas', 'SP', '13000-000')");
    // Model and policy number are stored here with blanks around them, while the claim made from
    // this policy holds 'GOL 1.6' and '55.123' without them.
    b.gol = pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, marca, modelo, placa, anofab, anomod,"
                      " franquia, apolice, item, sinistro) values (?, '1', 1, ?, ?, 'GOL 1.6 ', 'ABC-1234', '2019',"
                      " '2020', 1500, ' 55.123 ', '7', 0)",
                      {b.ana, b.porto, b.vw});
    b.casa = pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, marca, modelo, apolice, item, sinistro)"
                       " values (?, '1', 2, ?, 0, 'CASA DE PRAIA', '99.1', '', 0)",
                       {b.beto, b.allianz});
    // The natures are looked up by name and ramo, not inserted, so the database of the program
    // folder must already hold them.
    b.colisao = pf.scalar("select codigo from natureza where nome = 'COLISÃO' and ramo = 1").toLongLong();
    b.roubo = pf.scalar("select codigo from natureza where nome = 'ROUBO' and ramo = 1").toLongLong();
    b.incendio = pf.scalar("select codigo from natureza where nome = 'INCÊNDIO' and ramo = 2").toLongLong();
    return b;
}

// A recorded automobile claim of Ana's policy with two third parties.
inline qint64 sinistro_auto(const testsupport::ProgramFolder &pf, const Base &b, const QString &status = "A",
                            const QString &data = "2024-04-02")
{
    const qint64 chave = pf.insert(
        "insert into cabsinistro (status, data, hora, local, natureza, dataaviso, bo, localbo, naviso, nvistoria,"
        " apolice, item, guincho, culpado, descricao, danos, codseguro, marca, modelo, anofab, anomod, placa,"
        " seguradora, franquia, motorista, endereco, nascimento, cnh, validade, profissao, ecivil, sexo, fone,"
        " oficina, enderecooficina, foneoficina, contato, valor, obs)"
        " values (?, ?, '09:15', 'Rua X', ?, '2024-04-03', '77/24', '3º DP', 'AV-1', 'VS-2', '55.123', '7', 'P',"
        " 'S', 'Bateu no poste', 'Farol', ?, ?, 'GOL 1.6', '2019', '2020', 'ABC-1234', ?, 1500, 'Carlos',"
        " 'Rua Y, 2', '1975-06-01', '999', '2025-02-02', 'Motorista', '3', 'M', '9999-0000', 'Oficina do Zé',"
        " 'Rua A, 1', '1111-2222', 'Zé', 2000, 'Cliente nervoso')",
        {status, data, b.colisao, b.gol, b.vw, b.porto});
    pf.exec("insert into terceiros (chavesinistro, nome, endereco, fones, veiculo, placa, cor, seguradora)"
            " values (?, 'João Pedro', 'Rua J, 5', '1234', 'UNO', 'JJJ-1111', 'Azul', 'HDI')",
            {chave});
    // The second third party has an unfilled plate mask and an empty insurer, so its printed
    // vehicle line comes out as "CELTA  Preto".
    pf.exec("insert into terceiros (chavesinistro, nome, endereco, fones, veiculo, placa, cor, seguradora)"
            " values (?, 'Maria Clara', 'Rua M, 8', '5678', 'CELTA', '___-____', 'Preto', '')",
            {chave});
    return chave;
}

// A recorded claim of Beto's house policy with its affected coverages.
inline qint64 sinistro_re(const testsupport::ProgramFolder &pf, const Base &b, const QString &data = "2024-03-01")
{
    // Only the first two coverages are given. The notice test counts on the third one printing as
    // an empty text.
    return pf.insert(
        "insert into cabsinistro (status, data, hora, local, natureza, codseguro, marca, modelo, seguradora,"
        " apolice, item, descricao, danos, cobertura1, prejuizo1, franquiare1, obsre1, cobertura2, prejuizo2,"
        " franquiare2, obsre2, guincho, culpado, sexo, ecivil, placa)"
        " values ('A', ?, '22:00', 'Av. Central, 500', ?, ?, ?, 'CASA DE PRAIA', ?, '99.1', '', 'Curto-circuito',"
        " 'Cozinha', 'INCÊNDIO', 12345.67, 500, 'Perda parcial', 'DANOS ELÉTRICOS', 800, 100, '', 'N', 'I', '', '',"
        " '___-____')",
        {data, b.incendio, b.casa, b.fiat, b.allianz});
}

} // namespace dados_sinistros

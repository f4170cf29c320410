/*
 * Fills a program folder with five clients, two insurers, a producer and eight policies, and keeps
 * the key of each inserted row so that tests can ask the database about one exact policy. The
 * constructor does all the work; clients, insurers and producer go in first because the policies
 * store their keys. Two free functions then serve the windows under test, one reading the
 * descriptions a list shows and the other moving the grid's current row. Tests compare whole lists
 * in order, so a changed date or mark here can alter the results they expect.
 */
#pragma once
#include "support.h"

#include "platform/db/datacontrol.h"

#include <QApplication>
#include <QTableView>

// Policies with ends of cover around March 2027, of every kind the
// follow-up lists tell apart.
struct CarteiraSeguimento {
    testsupport::ProgramFolder pf;
    // The zeros only hold the place until the constructor stores the key each insert returns.
    // semSeguro stays without a policy.
    qint64 ana = 0, joao = 0, carlos = 0, marcia = 0, semSeguro = 0;
    qint64 porto = 0, allianz = 0, produtor = 0;
    // Renewing and active: GOL (5/3), CASA PRAIA (20/3, no number), UNO
    // (2/4, number Null), CIVIC (28/2, its insurer and producer gone).
    qint64 gol = 0, casa = 0, uno = 0, civic = 0;
    // Inactive: PALIO (10/3); without expiry: VIDA active, SAUDE inactive;
    // FIAT has no renewal mark at all and shows nowhere.
    qint64 palio = 0, vida = 0, saude = 0, fiat = 0;

    CarteiraSeguimento()
    {
        // The sort name is stored folded, the form in which typed filters are bound too. The phone
        // takes the first byte of the name, so a name should begin with a plain ASCII letter: Ana
        // Lima gets (11) 5555-A.
        auto cliente = [this](const char *nome, const char *cidade, const char *ocidade, const char *profissao) {
            return pf.insert("insert into clientes (nome, nomeordem, pessoa, fones, endereco, bairro, cidade, estado, cep, "
                             "oendereco, obairro, ocidade, oestado, ocep, profissao) values "
                             "(?, ?, 'F', ?, ?, 'Centro', ?, 'SP', '_____-___', 'Av. Paulista, 1000', 'Bela Vista', ?, 'SP', "
                             "'01310-100', ?)",
                             {QString::fromUtf8(nome), db::fold(QString::fromUtf8(nome)), QStringLiteral("(11) 5555-%1").arg(nome[0]),
                              QStringLiteral("Rua %1, 10").arg(QString::fromUtf8(nome)), QString::fromUtf8(cidade),
                              QString::fromUtf8(ocidade), QString::fromUtf8(profissao)});
        };
        ana = cliente("Ana Lima", "Santos", "São Paulo", "Médica");
        joao = cliente("João D'Ávila", "São Paulo", "Santos", "Engenheiro civil");
        carlos = cliente("Carlos Souza", "Campinas", "Campinas", "Advogado");
        marcia = cliente("Márcia Dias", "Santos", "Santos", "Professora");
        semSeguro = cliente("Zeca Sem Seguro", "Itu", "Itu", "Engenheiro");
        porto = pf.insert("insert into seguradoras (nome) values ('PORTO SEGURO')");
        allianz = pf.insert("insert into seguradoras (nome) values ('ALLIANZ')");
        produtor = pf.insert("insert into produtores (nome, corretora) values ('JOÃO VENDAS', '0')");
        // Renames a row that is already there; if none had corretora '1', the update would change
        // nothing and raise no error.
        pf.exec("update produtores set nome = 'CORRETORA' where corretora = '1'");
        // ativo is bound as text, naorenova as a number or Null. Dates go in as ISO text, whose
        // alphabetical order is also date order. An empty QVariant binds Null, which SQL tells
        // apart from the empty text given as CASA PRAIA's number.
        auto seguro = [this](qint64 cli, const char *ativo, const QVariant &naorenova, const char *inicio, const QVariant &final,
                             const char *modelo, const QVariant &apolice, const QVariant &item, qint64 seg, qint64 prod,
                             int ramo, const QVariant &placa = {}, int sinistro = 0) {
            return pf.insert("insert into seguros (cliente, ativo, naorenova, inicio, final, modelo, apolice, item, seguradora, "
                             "produtor, ramo, placa, anofab, anomod, sinistro) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '2010', '2011', ?)",
                             {cli, QString::fromLatin1(ativo), naorenova, QString::fromLatin1(inicio), final,
                              QString::fromUtf8(modelo), apolice, item, seg, prod, ramo, placa, sinistro});
        };
        gol = seguro(ana, "1", 0, "2026-03-05", "2027-03-05", "GOL 1.0", "AP-1", "12", porto, 1, 1, "ABC-1234", 1);
        casa = seguro(joao, "1", 0, "2026-03-20", "2027-03-20", "CASA PRAIA", "", QVariant(), allianz, produtor, 2);
        uno = seguro(carlos, "1", 0, "2026-04-02", "2027-04-02", "UNO", QVariant(), "7", porto, produtor, 1, "XYZ-9876");
        // Keys 999 and 998 belong to no insurer or producer inserted here, so a list that used
        // inner joins on those tables would lose this policy.
        civic = seguro(ana, "1", 0, "2026-02-28", "2027-02-28", "CIVIC", "AP-8", QVariant(), 999, 998, 1, QVariant(), 7);
        palio = seguro(ana, "0", 0, "2026-03-10", "2027-03-10", "PALIO", "AP-4", "1", porto, 1, 1);
        vida = seguro(marcia, "1", 1, "2026-05-01", QVariant(), "VIDA", "V-5", "", allianz, 1, 7);
        saude = seguro(carlos, "0", 1, "2026-02-01", QVariant(), "SAUDE", "S-6", "2", porto, produtor, 6);
        // In SQL a Null naorenova equals neither 0 nor 1, so a condition on either value passes
        // this policy by.
        fiat = seguro(joao, "1", QVariant(), "2026-03-15", "2027-03-15", "FIAT", "AP-7", QVariant(), porto, 1, 1);
    }
};

// The descriptions of a list's rows, in order.
inline QStringList descricoes(db::DataControl *lista)
{
    return testsupport::valores(lista, QStringLiteral("Descrição"));
}

// Selects a row of a grid as a user clicking it.
inline void escolheLinha(QWidget *janela, int linha)
{
    // The grid is found by its object name, so the window must have a dbgRenovacao table. Rows
    // count from 0.
    auto *g = testsupport::child<QTableView>(janela, QStringLiteral("dbgRenovacao"));
    g->setCurrentIndex(g->model()->index(linha, 0));
    QApplication::processEvents();
}

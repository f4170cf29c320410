/*
 * Lays out and fills the one-page notice of an automobile claim, and supplies two SQL fragments
 * that the other notice uses too. The constructor only places fields by name; their values come
 * from the single row that dados builds out of sql(), the third parties and the translated codes.
 * A field name in the layout therefore has to match an alias in sql() or a column that dados
 * appends. mostra calls dados first and creates the report only when it succeeds.
 */
#include "dtrSinistroAuto.h"

#include "regras_sinistros.h"
#include "relatorio_sinistro.h"

#include "platform/db/database.h"
#include "platform/report/reportwindow.h"

namespace sinistros {

QString sql_napolice()
{
    // Policy 123 with item 4 gives "123 / 4", and without an item "123"; an item without a policy
    // gives an empty text. coalesce makes null and blank take the same branch. The table is named
    // in full, so the query that embeds this must select from cabsinistro without an alias.
    return QStringLiteral(
        "case when trim(coalesce(cabsinistro.apolice, '')) <> '' and trim(coalesce(cabsinistro.item, '')) <> ''"
        " then trim(cabsinistro.apolice) || ' / ' || trim(cabsinistro.item)"
        " when trim(coalesce(cabsinistro.apolice, '')) <> '' then trim(cabsinistro.apolice) else '' end");
}

QString sql_descricao_bo()
{
    // coalesce keeps a null in one part from making the whole text null. The joining blank is
    // always there: with both parts empty the result is one blank, not an empty text.
    return QStringLiteral("trim(coalesce(cabsinistro.bo, '')) || ' ' || trim(coalesce(cabsinistro.localbo, ''))");
}

} // namespace sinistros

using sinistros::LarguraRelatorio;

dtrSinistroAuto::dtrSinistroAuto()
{
    name = QStringLiteral("dtrSinistroAuto");
    caption = QStringLiteral("Aviso de Sinistro Automóvel");
    sinistros::monta_pagina(*this);
    pageHeader.height = 0.79;
    pageHeader.label(QStringLiteral("AVISO DE SINISTRO AUTOMÓVEL"), 0, 0, LarguraRelatorio)
        .center().family(QStringLiteral("Arial")).size(14.25).bold();
    pageFooter.height = 0.03;

    report::Band &d = detail;
    // The blocks stand at fixed heights, in centimetres, within this single band. The last one,
    // the remarks, ends at 22.8 + 3.1 = 25.9, so little room is left below it, and a block that
    // grows pushes nothing down by itself.
    d.height = 26.51;
    const QString arial = QStringLiteral("Arial");
    // Captions of two words wrap within their 1.7 cm, as on the form.
    auto legenda = [&](const QString &texto, double esquerda, double topo, double largura = 1.7) {
        d.label(texto, esquerda, topo, largura, 0.9).family(arial).size(8.25).wrapping();
    };
    // Returns the item so that a call can go on with wrapping, a number format or alignment. A
    // height is given just for the fields that wrap.
    auto valor = [&](const QString &campo, double esquerda, double topo, double largura, double altura = 0) -> report::Item & {
        return d.field(campo, esquerda, topo, largura, altura).family(arial).size(8.25).bold();
    };
    sinistros::monta_dados_sinistro(d);
    legenda(QStringLiteral("Local do Sinistro"), 0.1, 2.1);
    valor(QStringLiteral("local"), 1.9, 2.1, 12.1, 1.2).wrapping();
    // The rule parts the row in two: the place ends at 1.9 + 12.1 = 14.0, just short of it, and
    // the two texts on the right start at 14.3.
    d.line(14.1, 2.0, 14.1, 3.4);
    // This field and descricao_culpado are not in sql(); dados appends them from the codes it is
    // given.
    valor(QStringLiteral("descricao_guincho"), 14.3, 2.2, 4.7);
    valor(QStringLiteral("descricao_culpado"), 14.3, 2.8, 4.7);
    d.line(0, 3.4, LarguraRelatorio, 3.4);
    legenda(QStringLiteral("Descrição"), 0.1, 3.5);
    valor(QStringLiteral("descricao_sinistro"), 1.9, 3.5, 17.1, 2.1).wrapping();
    d.line(0, 5.7, LarguraRelatorio, 5.7);
    legenda(QStringLiteral("Relação de Danos"), 0.1, 5.8);
    valor(QStringLiteral("danos"), 1.9, 5.8, 17.1, 1.4).wrapping();

    sinistros::titulo_bloco(d, QStringLiteral("VEÍCULO SEGURADO"), 7.8);
    // Each entry gives field, caption, left edge and width. The values stand at 8.4 with their
    // captions below at 8.8.
    sinistros::linha_legendada(d,
                               {{"descricao_seguradora", "Seguradora", 0.1, 2.6},
                                {"descricao_marca", "Marca", 2.8, 2.6},
                                {"cmodelo", "Modelo", 5.5, 8.2},
                                {"cplaca", "Placa", 13.8, 1.5},
                                {"canofab", "Fabric", 15.4, 1.0},
                                {"canomod", "Modelo", 16.5, 1.0}},
                               8.4, 8.8, arial, 8.25);
    // Placed apart from the row above because it takes a number format and right alignment, yet at
    // the same two heights, 8.4 and 8.8, so that it reads as the row's last column.
    valor(QStringLiteral("cfranquia"), 17.6, 8.4, 1.4).withFormat(QStringLiteral("#.##0,00")).right();
    legenda(QStringLiteral("Franquia"), 17.6, 8.8, 1.4);

    sinistros::titulo_bloco(d, QStringLiteral("MOTORISTA NA OCASIÃO DO ACIDENTE"), 9.8);
    legenda(QStringLiteral("Nome"), 0.1, 10.4);
    valor(QStringLiteral("motorista"), 1.9, 10.4, 17.1);
    legenda(QStringLiteral("Endereço"), 0.1, 10.9);
    valor(QStringLiteral("cendereco"), 1.9, 10.9, 17.1);
    legenda(QStringLiteral("Fones"), 0.1, 11.4);
    valor(QStringLiteral("cfone"), 1.9, 11.4, 9.3);
    legenda(QStringLiteral("Profissão"), 11.3, 11.4, 1.5);
    valor(QStringLiteral("cprofissao"), 12.8, 11.4, 6.2);
    d.line(0, 11.9, LarguraRelatorio, 11.9);
    // csexo and cecivil are columns that dados appends; the other three are aliases of sql().
    sinistros::linha_legendada(d,
                               {{"cnascimento", "Nascimento", 0.1, 1.7},
                                {"ccnh", "Nº CNH", 1.9, 3.6},
                                {"cvalidade", "Validade Exame", 5.6, 3.0},
                                {"csexo", "Sexo", 8.7, 2.5},
                                {"cecivil", "Estado Civil", 11.3, 5.3}},
                               12.0, 12.4, arial, 8.25);
    sinistros::titulo_bloco(d, QStringLiteral("DADOS DA OFICINA"), 13.4);
    legenda(QStringLiteral("Nome"), 0.1, 14.0);
    valor(QStringLiteral("oficina"), 1.9, 14.0, 17.1);
    legenda(QStringLiteral("Endereço"), 0.1, 14.5);
    valor(QStringLiteral("enderecooficina"), 1.9, 14.5, 17.1);
    legenda(QStringLiteral("Fones"), 0.1, 15.0);
    valor(QStringLiteral("foneoficina"), 1.9, 15.0, 6.6);
    legenda(QStringLiteral("Contato"), 8.5, 15.0, 1.5);
    valor(QStringLiteral("ccontato"), 10.0, 15.0, 6.3);
    legenda(QStringLiteral("Valor"), 16.4, 15.0, 1.0);
    valor(QStringLiteral("cvalor"), 17.4, 15.0, 1.6).withFormat(QStringLiteral("#.##0,00")).right();

    sinistros::titulo_bloco(d, QStringLiteral("TERCEIROS ENVOLVIDOS"), 16.1);
    // Each heading stands at the left edge of its column's fields below, and the vertical rules
    // run 0.1 before the last three columns. A column is moved in all three places.
    const std::pair<const char *, double> cabecalhos[] = {{"Nome", 0.1}, {"Endereço", 4.8}, {"Fones", 9.6}, {"Veículo", 14.3}};
    for (const auto &[texto, esquerda] : cabecalhos)
        d.label(QString::fromUtf8(texto), esquerda, 16.7, 4.5).family(arial).size(8.25).bold().italic();
    for (double x : {4.7, 9.5, 14.2})
        d.line(x, 16.5, x, 21.6);
    // Six rules 0.9 apart enclose five rows, from 17.1 to 21.6.
    for (double y : {17.1, 18.0, 18.9, 19.8, 20.7, 21.6})
        d.line(0, y, LarguraRelatorio, y);
    // The count and the numbered names must agree with the loop in dados, which supplies
    // wterceiro1 to wterceiro5 and their companions.
    for (int i = 1; i <= 5; ++i) {
        // A row starts 0.1 below its rule: the first at 17.2, the fifth at 17.2 + 0.9 * 4 = 20.8.
        // With a height of 0.8 the fifth ends at 21.6, right on the last rule.
        const double topo = 17.2 + 0.9 * (i - 1);
        const QString n = QString::number(i);
        d.field(QStringLiteral("wterceiro") + n, 0.1, topo, 4.6, 0.8).family(arial).size(6.75).wrapping();
        d.field(QStringLiteral("wendereco") + n, 4.8, topo, 4.6, 0.8).family(arial).size(6.75).wrapping();
        d.field(QStringLiteral("wfone") + n, 9.6, topo, 4.5, 0.8).family(arial).size(6.75).wrapping();
        d.field(QStringLiteral("wveiculo") + n, 14.3, topo, 4.7, 0.8).family(arial).size(6.75).wrapping();
    }

    sinistros::titulo_bloco(d, QStringLiteral("OBSERVAÇÕES"), 22.2);
    valor(QStringLiteral("descricao_obs"), 0.1, 22.8, LarguraRelatorio - 0.1, 3.1).wrapping();
}

QString dtrSinistroAuto::sql()
{
    // The aliases are the names the layout asks for, and they also keep apart the nome columns of
    // four tables. The joins are inner, so a claim comes back only when its insurance, client,
    // nature, insurer and make all have their rows.
    return QStringLiteral(
               "select cabsinistro.obs as descricao_obs, cabsinistro.contato as ccontato, cabsinistro.valor as cvalor,"
               " cabsinistro.endereco as cendereco, cabsinistro.fone as cfone, cabsinistro.profissao as cprofissao,"
               " cabsinistro.nascimento as cnascimento, cabsinistro.cnh as ccnh, cabsinistro.validade as cvalidade,"
               " cabsinistro.modelo as cmodelo, cabsinistro.anofab as canofab, cabsinistro.anomod as canomod,"
               " cabsinistro.placa as cplaca,"
               " cabsinistro.franquia as cfranquia, cabsinistro.descricao as descricao_sinistro,"
               " natureza.nome as descricao_natureza, seguradoras.nome as descricao_seguradora,"
               " marcas.nome as descricao_marca, clientes.nome as nome_cliente, ")
        + sinistros::sql_napolice() + QStringLiteral(" as napolice, ") + sinistros::sql_descricao_bo()
        + QStringLiteral(
               " as descricao_bo, cabsinistro.data as data, cabsinistro.hora as hora, cabsinistro.local as local,"
               " cabsinistro.dataaviso as dataaviso, cabsinistro.naviso as naviso, cabsinistro.nvistoria as nvistoria,"
               " cabsinistro.danos as danos, cabsinistro.motorista as motorista, cabsinistro.oficina as oficina,"
               " cabsinistro.enderecooficina as enderecooficina, cabsinistro.foneoficina as foneoficina"
               " from cabsinistro"
               " inner join seguros on cabsinistro.codseguro = seguros.codigo"
               " inner join clientes on seguros.cliente = clientes.codigo"
               " inner join natureza on cabsinistro.natureza = natureza.codigo"
               " inner join seguradoras on cabsinistro.seguradora = seguradoras.codigo"
               " inner join marcas on cabsinistro.marca = marcas.codigo"
               " where cabsinistro.chave = ?");
}

bool dtrSinistroAuto::dados(QWidget *parent, qint64 chave, const QString &culpado, const QString &guincho,
                            const QString &sexo, const QString &ecivil, report::Data *out)
{
    // Both reads come before anything is built, and out is assigned only at the end, so a false
    // return leaves the caller's data as it was.
    report::Data terceiros;
    if (!sinistros::le_dados(parent,
                             QStringLiteral("select nome, endereco, fones, veiculo, placa, cor, seguradora"
                                            " from terceiros where chavesinistro = ? order by chave"),
                             {chave}, &terceiros))
        return false;
    report::Data sinistro;
    if (!sinistros::le_dados(parent, sql(), {chave}, &sinistro))
        return false;
    QStringList colunas;
    QVariantList valores;
    // Names and values grow in step, four of each per pass and four more after the loop: 5 * 4 + 4
    // = 24. A column added to one list needs its value at the same place in the other. Third
    // parties come in key order, and from the sixth on they are not printed.
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        colunas << QStringLiteral("wterceiro") + n << QStringLiteral("wendereco") + n << QStringLiteral("wfone") + n
                << QStringLiteral("wveiculo") + n;
        if (i < terceiros.rowCount()) {
            auto campo = [&](const char *nome) { return terceiros.value(i, QString::fromLatin1(nome)).toString(); };
            // The vehicle column of the form holds four values of the table, joined into one text
            // by veiculo_terceiro.
            valores << campo("nome") << campo("endereco") << campo("fones")
                    << sinistros::veiculo_terceiro(campo("veiculo"), campo("placa"), campo("cor"), campo("seguradora"));
        } else {
            // Missing third parties still get their columns, as empty texts. With two on record,
            // the passes for i = 2, 3 and 4 come here, so the layout finds all twenty names
            // whatever the number of rows.
            valores << QString() << QString() << QString() << QString();
        }
    }
    colunas << QStringLiteral("csexo") << QStringLiteral("cecivil") << QStringLiteral("descricao_culpado")
            << QStringLiteral("descricao_guincho");
    // The order is that of the names just above, not that of the parameters, which start with
    // culpado and guincho. All four are QString, so the compiler would not notice two of them
    // changing places.
    valores << sinistros::texto_sexo(sexo) << sinistros::texto_ecivil(ecivil) << sinistros::texto_culpado(culpado)
            << sinistros::texto_guincho(guincho);
    *out = sinistros::com_colunas(sinistro, colunas, valores);
    return true;
}

void dtrSinistroAuto::mostra(QWidget *parent, qint64 chave, const QString &culpado, const QString &guincho,
                             const QString &sexo, const QString &ecivil)
{
    report::Data d;
    if (!dados(parent, chave, culpado, guincho, sexo, ecivil, &d))
        return;
    dtrSinistroAuto aviso;
    // The client's name comes from the same row that is printed, so no further read is needed.
    aviso.subject = d.value(0, QStringLiteral("nome_cliente")).toString();
    report::ReportWindow::run(aviso, d, parent);
}

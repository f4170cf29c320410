#include "dtrLicenciamento.h"

#include "common/rotinas.h"
#include "dtrAniversario.h"

dtrLicenciamento::dtrLicenciamento()
{
    name = QStringLiteral("dtrLicenciamento");
    caption = QStringLiteral("Relatório de Licenciamento");
    relatorio_mensal::monta_pagina(*this, QStringLiteral("Relatório de Licenciamento"));

    report::Band &d = detail;
    d.height = 2.04;
    // The name as in the other monthly lists; the caption fills its box.
    d.field(QStringLiteral("nome"), 0.1, 0, 15.4).bold().italic().size(9);
    d.label(QStringLiteral("Placa:"), 15.7, 0, 1.2).bold().size(9.75);
    d.field(QStringLiteral("placa"), 16.9, 0, 2.0).right().size(9);
    d.field(QStringLiteral("veiculo"), 0.1, 0.4, relatorio_mensal::Largura - 0.1);
    relatorio_mensal::monta_endereco(d, 0.8, {0.1, 7.0, 11.6, 16.4, 17.3});
    d.line(0, 2.0, relatorio_mensal::Largura, 2.0);
}

QString dtrLicenciamento::sql()
{
    // The plate's 8th character is its final digit; a truck ("2") follows
    // the trucks' month, anything else (Null too) the cars' month. In the
    // policies' order, the one the engine's pass through them gave: so the
    // rows are read a slice of policies at a time, not copied in one read
    // that held the file for the whole pass.
    return QStringLiteral(
        "select trim(modelo) || ' Placa: ' || placa || ' Ano: ' || anofab || '/' || anomod as veiculo,"
        "'Fones: ' || trim(fones) as telefones,*"
        " from seguros inner join clientes on seguros.cliente=clientes.codigo where "
        "((licenciamento='1' or licenciamento is null) and (mid(placa,8,1) in "
        "(select licencia.final from licencia where veiculo=?)))"
        " or "
        "((licenciamento='2') and mid(placa,8,1) in (select licencia.final from licencia where caminhao=?))"
        " order by seguros.codigo");
}

void dtrLicenciamento::mostra(QWidget *parent)
{
    if (Rotinas::wn_mes == 0)
        return;
    relatorio_mensal::mostra(parent, dtrLicenciamento(), sql(), {Rotinas::wn_mes, Rotinas::wn_mes});
}

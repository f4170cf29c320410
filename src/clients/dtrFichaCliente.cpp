#include "dtrFichaCliente.h"

namespace {

using report::Band;

// Values print bold, 0.42 cm high; captions in the base font under them.
void valor(Band &b, const QString &coluna, double top, double left, double width)
{
    b.field(coluna, left, top, width, 0.42).bold().size(8.25);
}

void legenda(Band &b, const QString &texto, double top, double left)
{
    b.label(texto, left, top, 0, 0.40).size(8.25);
}

void regua(Band &b, double top)
{
    b.line(0.10, top, 0.10 + 18.89, top);
}

void monta_base(report::Report &r, const QString &nome)
{
    r.name = nome;
    r.caption = QStringLiteral("Ficha de Cliente");
    r.pageHeader.height = 0.40;
    r.detail.height = 25.19;
    r.detail.field(QStringLiteral("nome"), 0.10, 0.00, 18.90, 0.42).bold().size(11.25);
    regua(r.detail, 0.50);
}

} // namespace

dtrFichaCliente::dtrFichaCliente()
{
    monta_base(*this, QStringLiteral("dtrFichaCliente"));
    Band &b = detail;
    valor(b, QStringLiteral("cpf"), 0.80, 0.10, 3.20);
    valor(b, QStringLiteral("nascimento"), 0.80, 3.40, 2.41);
    valor(b, QStringLiteral("descrdoc"), 0.80, 5.90, 2.10);
    valor(b, QStringLiteral("numdoc"), 0.80, 8.20, 2.88);
    valor(b, QStringLiteral("orgaodoc"), 0.80, 11.20, 2.41);
    valor(b, QStringLiteral("datadoc"), 0.80, 13.80, 2.51);
    valor(b, QStringLiteral("descrsexo"), 0.80, 16.50, 2.41);
    legenda(b, QStringLiteral("CPF"), 1.20, 0.10);
    legenda(b, QStringLiteral("Nascimento"), 1.20, 3.40);
    legenda(b, QStringLiteral("Documento"), 1.20, 5.90);
    legenda(b, QStringLiteral("Nº Documento"), 1.20, 8.20);
    legenda(b, QStringLiteral("Org.Emissor"), 1.20, 11.20);
    legenda(b, QStringLiteral("Data Emissão"), 1.20, 13.80);
    legenda(b, QStringLiteral("Sexo"), 1.20, 16.50);
    regua(b, 1.60);
    valor(b, QStringLiteral("cnh"), 1.80, 0.10, 3.80);
    valor(b, QStringLiteral("exame"), 1.80, 4.10, 2.38);
    valor(b, QStringLiteral("primeira"), 1.80, 6.60, 2.38);
    valor(b, QStringLiteral("profissao"), 1.80, 9.20, 6.40);
    valor(b, QStringLiteral("descrecivil"), 1.80, 15.80, 3.17);
    legenda(b, QStringLiteral("Número CNH"), 2.20, 0.10);
    legenda(b, QStringLiteral("Validade CNH"), 2.20, 4.10);
    legenda(b, QStringLiteral("1a. Habilitação"), 2.20, 6.60);
    legenda(b, QStringLiteral("Profissão"), 2.20, 9.20);
    legenda(b, QStringLiteral("Est.Civil"), 2.20, 15.80);
    regua(b, 2.60);
    valor(b, QStringLiteral("end1"), 2.80, 0.10, 18.89);
    valor(b, QStringLiteral("end2"), 3.30, 0.10, 18.89);
    regua(b, 3.90);
    valor(b, QStringLiteral("fones"), 4.10, 0.10, 18.89);
    legenda(b, QStringLiteral("Fones"), 4.50, 0.10);
    regua(b, 4.90);
    valor(b, QStringLiteral("email"), 5.00, 0.10, 18.89);
    legenda(b, QStringLiteral("Email"), 5.40, 0.10);
    regua(b, 5.80);
    b.label(QStringLiteral("OBSERVAÇOES"), 0.10, 6.20, 0, 0.40).size(8.25).bold().italic();
    b.field(QStringLiteral("obs"), 0.10, 6.90, 18.89, 18.10).size(8.25).wrapping();
}

dtrFichaClientePJ::dtrFichaClientePJ()
{
    monta_base(*this, QStringLiteral("dtrFichaClientePJ"));
    pageFooter.height = 0.03;
    Band &b = detail;
    valor(b, QStringLiteral("cnpj"), 0.80, 0.10, 3.60);
    legenda(b, QStringLiteral("CNPJ"), 1.20, 0.10);
    regua(b, 1.60);
    valor(b, QStringLiteral("end1"), 1.70, 0.10, 18.89);
    valor(b, QStringLiteral("end2"), 2.20, 0.10, 18.89);
    regua(b, 2.70);
    valor(b, QStringLiteral("fones"), 2.90, 0.10, 18.89);
    legenda(b, QStringLiteral("Fones"), 3.30, 0.10);
    regua(b, 3.70);
    valor(b, QStringLiteral("email"), 3.80, 0.10, 18.89);
    legenda(b, QStringLiteral("Email"), 4.20, 0.10);
    regua(b, 4.60);
    b.label(QStringLiteral("OBSERVAÇOES"), 0.10, 4.90, 0, 0.40).size(8.25).bold().italic();
    b.field(QStringLiteral("obs"), 0.10, 5.40, 18.89, 19.60).size(8.25).wrapping();
}

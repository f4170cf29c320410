/*
 * Lays out two printed client sheets, one for a person and one for a company, as fields and rules
 * at fixed positions in the detail band. Both constructors start with monta_base, which sets the
 * name, caption and heading, then place rows of captioned values from top to bottom and finish
 * with the notes block. Each value names the column it prints, so the data given to the report
 * needs columns with exactly these names.
 */
#include "dtrFichaCliente.h"

namespace {

using report::Band;

// Values print bold, 0.42 cm high; captions in the base font under them.
void valor(Band &b, const QString &coluna, double top, double left, double width)
{
    // The helpers here take top before left, while Band takes left before top, so the two are
    // swapped in this call.
    b.field(coluna, left, top, width, 0.42).bold().size(8.25);
}

// A value with its caption 0.40 cm below it.
void campo(Band &b, const QString &coluna, const QString &legenda, double top, double left, double width)
{
    valor(b, coluna, top, left, width);
    b.label(legenda, left, top + 0.40, 0, 0.40).size(8.25);
}

// legenda is the vertical position of the heading here, not a caption text as in campo.
void observacoes(Band &b, double legenda, double top, double height)
{
    b.label(QStringLiteral("OBSERVAÇÕES"), 0.10, legenda, 0, 0.40).size(8.25).bold().italic();
    b.field(QStringLiteral("obs"), 0.10, top, 18.89, height).size(8.25).wrapping();
}

void regua(Band &b, double top)
{
    // A line takes its two end points rather than a width: it runs from 0.10 to 18.99, the span of
    // a field 18.89 wide.
    b.line(0.10, top, 0.10 + 18.89, top);
}

void monta_base(report::Report &r, const QString &nome)
{
    r.name = nome;
    r.caption = QStringLiteral("Ficha de Cliente");
    r.pageHeader.height = 0.40;
    // The notes have to end inside this height: they reach 6.90 + 18.10 = 25.00 on one sheet and
    // 5.40 + 19.60 = 25.00 on the other.
    r.detail.height = 25.19;
    r.detail.field(QStringLiteral("nome"), 0.10, 0.00, 18.90, 0.42).bold().size(11.25);
    regua(r.detail, 0.50);
}

} // namespace

dtrFichaCliente::dtrFichaCliente()
{
    monta_base(*this, QStringLiteral("dtrFichaCliente"));
    Band &b = detail;
    // A row takes 0.80: the value starts at 0.80, its caption at 1.20, and the caption ends at
    // 1.60, where the rule is drawn.
    campo(b, QStringLiteral("cpf"), QStringLiteral("CPF"), 0.80, 0.10, 3.20);
    campo(b, QStringLiteral("nascimento"), QStringLiteral("Nascimento"), 0.80, 3.40, 2.41);
    campo(b, QStringLiteral("descrdoc"), QStringLiteral("Documento"), 0.80, 5.90, 2.10);
    campo(b, QStringLiteral("numdoc"), QStringLiteral("Nº Documento"), 0.80, 8.20, 2.88);
    campo(b, QStringLiteral("orgaodoc"), QStringLiteral("Org.Emissor"), 0.80, 11.20, 2.41);
    campo(b, QStringLiteral("datadoc"), QStringLiteral("Data Emissão"), 0.80, 13.80, 2.51);
    campo(b, QStringLiteral("descrsexo"), QStringLiteral("Sexo"), 0.80, 16.50, 2.41);
    regua(b, 1.60);
    campo(b, QStringLiteral("cnh"), QStringLiteral("Número CNH"), 1.80, 0.10, 3.80);
    campo(b, QStringLiteral("exame"), QStringLiteral("Validade CNH"), 1.80, 4.10, 2.38);
    campo(b, QStringLiteral("primeira"), QStringLiteral("1a. Habilitação"), 1.80, 6.60, 2.38);
    campo(b, QStringLiteral("profissao"), QStringLiteral("Profissão"), 1.80, 9.20, 6.40);
    campo(b, QStringLiteral("descrecivil"), QStringLiteral("Est.Civil"), 1.80, 15.80, 3.17);
    regua(b, 2.60);
    valor(b, QStringLiteral("end1"), 2.80, 0.10, 18.89);
    valor(b, QStringLiteral("end2"), 3.30, 0.10, 18.89);
    regua(b, 3.90);
    campo(b, QStringLiteral("fones"), QStringLiteral("Fones"), 4.10, 0.10, 18.89);
    regua(b, 4.90);
    campo(b, QStringLiteral("email"), QStringLiteral("Email"), 5.00, 0.10, 18.89);
    regua(b, 5.80);
    observacoes(b, 6.20, 6.90, 18.10);
}

dtrFichaClientePJ::dtrFichaClientePJ()
{
    monta_base(*this, QStringLiteral("dtrFichaClientePJ"));
    pageFooter.height = 0.03;
    Band &b = detail;
    campo(b, QStringLiteral("cnpj"), QStringLiteral("CNPJ"), 0.80, 0.10, 3.60);
    regua(b, 1.60);
    valor(b, QStringLiteral("end1"), 1.70, 0.10, 18.89);
    valor(b, QStringLiteral("end2"), 2.20, 0.10, 18.89);
    regua(b, 2.70);
    campo(b, QStringLiteral("fones"), QStringLiteral("Fones"), 2.90, 0.10, 18.89);
    regua(b, 3.70);
    campo(b, QStringLiteral("email"), QStringLiteral("Email"), 3.80, 0.10, 18.89);
    regua(b, 4.60);
    observacoes(b, 4.90, 5.40, 19.60);
}

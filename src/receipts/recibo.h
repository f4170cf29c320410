#pragma once
#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace db {
class Connection;
}

// What the three client receipts share: the policy they are printed for,
// its description, the instalment postings, the issuer and the page items
// common to their pages. The receipts read the data file and write nothing.
namespace recibos {

// The policy data row, with every absent value as the empty text.
struct Seguro {
    qint64 produtor = 0;
    QString inicio, final; // dd/mm/yyyy
    QString modelo, anofab, anomod, placa;
    QString proposta, apolice, item, numdoc;
    int cramo = 0;
    QString dnome, cpf, cnpj, pessoa, dramo, dseguradora;
};

// Reads the policy; false with *erro empty when there is no such policy.
// Missing client, line or insurer rows read as empty names: a receipt can
// still be printed and corrected by hand.
bool le_seguro(db::Connection &c, qint64 codigo, Seguro *s, QString *erro);

// The description a receipt starts with: for Auto the model with whichever
// of the years and the plate it has.
QString descricao_seguro(const Seguro &s);
// "apolice item", trimmed.
QString numero_apolice(const Seguro &s);

struct Lancamento {
    qint64 chave = 0;
    QString texto; // "dd/mm/yyyy - reason"
};
// The policy's production postings, the most recent first.
QList<Lancamento> lancamentos(db::Connection &c, qint64 codseguro, QString *erro);

struct Parcela {
    QString vencimento; // dd/mm/yyyy
    double valor = 0;
    qint64 formapagto = 0;
    QString forma; // empty when the form is not in the register
};
// The instalments of a posting in number order, cancelled ones included.
QList<Parcela> parcelas(db::Connection &c, qint64 chave, QString *erro);

struct Emissor {
    QString nome;
    QString numero; // "CPF: ..." or "CNPJ: ..."
};
// The issuer of a receipt: the brokerage's own producer row, or the policy's
// producer. False with *falta telling what is missing in the registers (the
// row, or its CPF/CNPJ, and where to fill it in).
bool le_emissor(db::Connection &c, bool corretora, qint64 produtor, const QString &nomeCorretora,
                Emissor *e, QString *falta);

// Fills a box with a loaded value; a value longer than the box takes is
// kept whole, since the page prints what the file holds.
void preenche(QLineEdit *caixa, int largura, const QString &valor);

// An amount as the receipts show it: "1.234,56".
QString valor_formatado(double valor);
// A cheque number with leading zeros to six digits; the empty text for one
// that no longer fits six digits.
QString numero_cheque(double numero);
// A typed amount in Brazilian form ("1.234,56", "-50,00"); false for
// anything else, the empty text included.
bool le_valor(const QString &texto, double *valor);

// The rules of a receipt run from 1.2 cm to 19.4 cm, as 90 rule characters
// of 9-point Verdana do; every text stays within them.
constexpr double Esquerda = 1.2;
constexpr double Direita = 19.4;
// A rule at y cm, in any face as long as the designed one.
void imprime_regua(double y);
// A labelled line at y cm: the label in italics at the left rule, the
// value in bold from 3.8 cm to the right rule.
void imprime_campo(double y, const QString &rotulo, const QString &valor);

// Page items every receipt prints: the rules at 2.85 and 5.15 cm and the
// insured and policy blocks.
void imprime_dados(const Seguro &s, const QString &nome, const QString &rotuloNumero, const QString &numero,
                   const QString &descricao);
// The title "RECIBO", the rule at 8.65 cm and the values block.
void imprime_valores(const QString &figura, double valor);
// City and date, then the issuer, from y cm down.
void imprime_rodape(double y, const QString &cidade, const Emissor &e);

} // namespace recibos

// The window every receipt is: the policy description and number boxes,
// "Imprimir", "Cancela", "Ajuda" and the printer step. A window that found
// nothing to receipt sets wl_fecha and is never shown.
class JanelaRecibo : public QDialog {
    Q_OBJECT
public:
    bool wl_fecha = false;
    // Checks made before the printer dialog (and the issuer read); false
    // stops the print step.
    virtual bool pode_imprimir() { return true; }
    // Draws the page on the current page painter.
    virtual void imprime_recibo() = 0;

protected:
    JanelaRecibo(QWidget *parent, const QString &nome, const QString &titulo, const QString &ajuda);
    // Reads the brokerage row and the policy; false (and wl_fecha) when
    // there is nothing to print.
    bool carrega_seguro();
    // The description and number boxes, laid into the window's layout.
    void monta_seguro(const QString &nomeNumero, const QString &rotuloNumero, int larguraNumero, const QString &numero);
    void monta_botoes();
    void imprimir();

    recibos::Seguro seguro;
    QString cidade;
    QString nomeCorretora;
    QVBoxLayout *m_layout = nullptr;
    QLineEdit *txtSeguro = nullptr;
    QLineEdit *txtNumero = nullptr;
    QLineEdit *txtHelp = nullptr;
    QPushButton *cmdImprimir = nullptr;
    QPushButton *cmdAjuda = nullptr;
    QPushButton *cmdCancela = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

// The closing and instalment receipts: a production posting to choose, its
// instalments, and the issuer.
class ReciboDeParcelas : public JanelaRecibo {
    Q_OBJECT
protected:
    ReciboDeParcelas(QWidget *parent, const QString &nome, const QString &titulo, const QString &ajuda);
    // The postings; false (and wl_fecha) when the policy has none.
    bool carrega_lancamentos();
    // The posting choice, the cmdOK button and the issuer frame.
    QLayout *monta_lancamentos();
    void monta_emissor();
    // Called by cmdOK with the instalments of the chosen posting.
    virtual void mostra_parcelas(const QList<recibos::Parcela> &lista) = 0;
    // Reads the issuer; false after telling the user what is missing.
    bool le_emissor();

    QList<recibos::Lancamento> m_lancamentos;
    recibos::Emissor emissor;
    QLabel *lblCliente = nullptr;
    QComboBox *cmbParcelamento = nullptr;
    QComboBox *cmbChave = nullptr;
    QPushButton *cmdOK = nullptr;
    QGroupBox *fraParcelas = nullptr;
    QGroupBox *fraTipo = nullptr;
    QRadioButton *optCorretora = nullptr;
    QRadioButton *optProdutor = nullptr;

private:
    void ok();
};

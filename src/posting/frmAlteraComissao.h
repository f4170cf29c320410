#pragma once
#include <QDialog>
#include "platform/db/guard.h"

class QLabel;
class QPushButton;
class QTableWidget;
namespace db {
class DataControl;
}
namespace widgets {
class AmountBox;
class DateBox;
}

// Changes the expected date and the two amounts of one commission
// instalment: a row of the schedule being confirmed, or a stored row of
// the open list. Both dialogs share this form.
class DialogoAlteraComissao : public QDialog {
    Q_OBJECT
public:
    widgets::DateBox *mskData = nullptr;
    widgets::AmountBox *mskCorretora = nullptr;
    widgets::AmountBox *mskProdutor = nullptr;

protected:
    DialogoAlteraComissao(const QString &nome, bool aceitaSinal, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Writes the boxes back; false keeps the dialog open.
    virtual bool grava() = 0;

    QLabel *lblParcela = nullptr;
    QLabel *lblCorretora = nullptr;
    QLabel *lblProdutor = nullptr;
    QPushButton *cmdConfirma = nullptr;

private:
    void confirma();
    bool m_aceitaSinal = false;
};

// A row of frmLancaComissoes' confirmation grid, before it is stored.
class frmAlteraComissao : public DialogoAlteraComissao {
    Q_OBJECT
public:
    frmAlteraComissao(QTableWidget *mshConfirma, QWidget *parent = nullptr);

protected:
    bool grava() override;

private:
    QTableWidget *m_grade;
    int m_linha;
};

// The current row of frmLancaComissoes' open list, written at once.
class frmAlteraComissaoLancada : public DialogoAlteraComissao {
    Q_OBJECT
public:
    frmAlteraComissaoLancada(db::DataControl *dtaComissoes, QWidget *parent = nullptr);

protected:
    bool grava() override;

private:
    void mostra(const db::RowSnapshot &linha);
    db::DataControl *m_lista;
    // The row as the boxes were filled from it; a save is refused when
    // another workstation changed it since (a receipt recorded meanwhile).
    db::RowSnapshot m_lido;
};

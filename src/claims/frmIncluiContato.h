#pragma once
#include "platform/db/guard.h"
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class frmAndamento;
namespace widgets {
class MaskedBox;
}

// One entry of a claim's progress log: added (wc_operacao "I") or the log
// window's current entry changed, through the log window's recordset.
class frmIncluiContato : public QDialog {
    Q_OBJECT
public:
    explicit frmIncluiContato(frmAndamento *log);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void confirma();

    frmAndamento *m_log;
    db::RowSnapshot m_lido; // the entry as loaded, for an edit
    bool wl_primeira = true;
    widgets::MaskedBox *mskData = nullptr;
    QLineEdit *txtHora = nullptr;
    QPlainTextEdit *txtobs = nullptr;
};

#pragma once
#include "platform/db/datacontrol.h"
#include "platform/db/guard.h"

#include <QDialog>
#include <QHash>

class QLineEdit;
class QAbstractButton;

// The brokerage's identity: the ten identity columns of the settings row.
// Saving also names the brokerage's own producer row after it.
class frmParametros : public QDialog {
    Q_OBJECT
public:
    explicit frmParametros(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void confirma();
    void cancela();
    void mostra();

    db::DataControl dtaParametros;
    db::RowSnapshot m_lida; // the identity columns as the boxes were filled
    QHash<QString, QLineEdit *> m_caixas; // column -> its box
    QLineEdit *txtNome = nullptr;
    QLineEdit *txtHelp = nullptr;
    QAbstractButton *cmdConfirma = nullptr;
};

#pragma once
#include "envelope.h"

#include <QDialog>
#include <QList>

class QLineEdit;

// The six boxes of a recipient typed by hand, as both envelope windows ask
// for one.
class DialogoAvulso : public QDialog {
    Q_OBJECT
protected:
    DialogoAvulso(QWidget *parent, const QString &nome);
    envelopes::Destinatario digitado() const;
    // Called by "Confirma"; closes the dialog when it returns true.
    virtual bool confirma() = 0;
    QList<QLineEdit *> m_caixas;
};

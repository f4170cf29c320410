#pragma once
#include <QDialog>

class QLabel;

// The label of the sheet a label run starts at.
class frmSelecaoEtiqueta : public QDialog {
    Q_OBJECT
public:
    explicit frmSelecaoEtiqueta(QWidget *parent = nullptr);
};

namespace envelopes {
// The start text of a label window: its text for the first label, else the
// text for a chosen start with the row and column.
QString texto_inicio(const QString &primeira, const QString &escolhida);
// Shows texto_inicio in the label, which keeps the height of the longer of
// its two forms: choosing a label never moves the boxes below it.
void mostra_inicio(QLabel *rotulo, const QString &primeira, const QString &escolhida);
}

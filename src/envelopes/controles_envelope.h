#pragma once
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace envelopes {

class MotorEnvelope;

// The frame " Tipo de Envelope" of both envelope windows: the two type
// options and the chosen type's logo preview.
struct TipoEnvelope {
    QGroupBox *frame = nullptr;
    QRadioButton *optEnvelope1 = nullptr;
    QRadioButton *optEnvelope2 = nullptr;
    QLabel *imgLogo = nullptr;
    int tipo() const;
};
// Choosing a type shows its logo, as does the window at load (type 1).
TipoEnvelope monta_tipo_envelope(QWidget *janela, MotorEnvelope *motor);

// Enter on the focused button presses it, as on the program's other forms;
// Enter elsewhere never reaches a button the user did not choose.
QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto);

} // namespace envelopes

#pragma once
#include <QDialog>

class frmImprimeEnvelope;

// Which of the current client's two street addresses an envelope takes.
class frmPegaEndereco : public QDialog {
    Q_OBJECT
public:
    explicit frmPegaEndereco(frmImprimeEnvelope *envelope);
};

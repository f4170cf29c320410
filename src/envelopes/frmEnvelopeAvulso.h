#pragma once
#include <QDialog>

class frmImprimeEnvelope;

// A recipient typed by hand for one envelope.
class frmEnvelopeAvulso : public QDialog {
    Q_OBJECT
public:
    explicit frmEnvelopeAvulso(frmImprimeEnvelope *envelope);
};

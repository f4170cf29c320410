#pragma once
#include "dialogo_avulso.h"

class frmImprimeEnvelopeFiltros;

// A recipient typed by hand for the free recipient list.
class frmEnvelopeAvulsoNovo : public DialogoAvulso {
    Q_OBJECT
public:
    explicit frmEnvelopeAvulsoNovo(frmImprimeEnvelopeFiltros *lista);

protected:
    bool confirma() override;

private:
    frmImprimeEnvelopeFiltros *m_lista;
};

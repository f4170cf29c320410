/*
 * Opens the policy form with the starting choices of an Auto policy and adds the result as a new
 * row for the given client. The save inserts the row, takes its key and writes the coverage lines
 * under that key, all inside one unit.
 */
#include "frmIncluiSeguro.h"

#include "platform/db/datacontrol.h"
#include "platform/ui/ui.h"
#include "platform/widgets/maskedbox.h"

#include <QCheckBox>
#include <QRadioButton>

frmIncluiSeguro::frmIncluiSeguro(QWidget *parent, const HospedeiroSeguro &hospedeiro, qint64 cliente)
    : FormularioSeguro(parent, Tipo::Inclusao, hospedeiro)
    , m_cliente(cliente)
{
    carrega_combos(nullptr);
    optAuto->setChecked(true);
    optCompreensiva->setChecked(true);
    optMercado->setChecked(true);
    optSinistro_nao->setChecked(true);
    wl_primeira = true;
    // setChecked does not emit clicked, so the code of the line is set here to agree with optAuto.
    wc_ramo = QStringLiteral("1");
}

void frmIncluiSeguro::confirma()
{
    if (!valida() || !confirmada())
        return;
    db::DataControl *lista = m_host.dtaSeguros;
    QVariantMap v = colunas(QStringLiteral("obs"), QStringLiteral("placas"));
    v.insert(QStringLiteral("ativo"), QStringLiteral("1"));
    v.insert(QStringLiteral("cliente"), m_cliente);
    // A new row leaves unset what an edit would blank.
    if (!chkZero->isChecked())
        v.remove(QStringLiteral("zero"));
    // erase returns the next entry, so the loop steps forward itself only when it keeps one.
    for (auto it = v.begin(); it != v.end();) {
        if (it->isNull())
            it = v.erase(it);
        else
            ++it;
    }
    // Taken before the insert, because addNew may move the list.
    const int antes = lista->absolutePosition();
    qint64 codigo = 0;
    const bool gravou = grava([&](db::Connection &c, QString *erro) {
        if (!lista->addNew(v)) {
            *erro = lista->lastError();
            return false;
        }
        // The key exists only after the insert, and the coverage lines need it.
        codigo = lista->lastKey();
        return seguros::grava_coberturas(c, codigo, linhas_cobertura(), false, erro);
    }, m_cliente);
    if (!gravou) {
        // Rolled back: the list was read again; it stays where it was.
        if (antes >= 0)
            lista->setAbsolutePosition(antes);
        return;
    }
    mostra_coberturas_gravadas(codigo);
    accept();
}

void frmIncluiSeguro::cancelaClick()
{
    cancela(QStringLiteral("Pode sair sem gravar ?"), QStringLiteral("Cancela Inclusão"));
}

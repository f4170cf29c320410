/*
 * Builds the envelope-type frame and the buttons the envelope windows share. The logo lives in the
 * motor, not in the frame: picking a type makes the motor reload that type's logo, and the preview
 * label is redrawn from the result. The motor's carrega must come first, or its settings are empty
 * and no logo appears, and the motor must outlive the frame, whose handlers keep a bare pointer to
 * it.
 */
#include "controles_envelope.h"

#include "clients/controles.h"
#include "envelope.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"

#include <QGroupBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace envelopes {

int TipoEnvelope::tipo() const
{
    return optEnvelope1->isChecked() ? 1 : 2;
}

TipoEnvelope monta_tipo_envelope(QWidget *janela, MotorEnvelope *motor)
{
    TipoEnvelope t;
    t.frame = new QGroupBox(QStringLiteral(" Tipo de Envelope"), janela);
    t.frame->setObjectName(QStringLiteral("Frame2"));
    auto *h = new QHBoxLayout(t.frame);
    t.optEnvelope1 = new QRadioButton(QStringLiteral("Tipo 1"), t.frame);
    t.optEnvelope1->setObjectName(QStringLiteral("optEnvelope1"));
    t.optEnvelope2 = new QRadioButton(QStringLiteral("Tipo 2"), t.frame);
    t.optEnvelope2->setObjectName(QStringLiteral("optEnvelope2"));
    t.optEnvelope1->setChecked(true);
    t.imgLogo = new QLabel(t.frame);
    t.imgLogo->setObjectName(QStringLiteral("imgLogo"));
    t.imgLogo->setFixedSize(widgets::twipsToPixels(1000), widgets::twipsToPixels(1000));
    t.imgLogo->setAlignment(Qt::AlignCenter);
    h->addWidget(t.optEnvelope1);
    h->addWidget(t.optEnvelope2);
    h->addStretch(1);
    h->addWidget(new QLabel(QStringLiteral("Logotipo"), t.frame));
    h->addWidget(t.imgLogo);
    QLabel *img = t.imgLogo;
    auto mostra = [motor, img](int tipo) {
        motor->mostra_logo(tipo);
        const QImage &logo = motor->logo();
        // A type without a usable logo clears the label, or the other type's picture would stay.
        if (logo.isNull())
            img->clear();
        else
            img->setPixmap(QPixmap::fromImage(logo.scaled(img->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    };
    // clicked is not emitted by setChecked, so the first preview needs the direct call below.
    QObject::connect(t.optEnvelope1, &QRadioButton::clicked, img, [mostra] { mostra(1); });
    QObject::connect(t.optEnvelope2, &QRadioButton::clicked, img, [mostra] { mostra(2); });
    mostra(1);
    return t;
}

QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *b = controles::botao(pai, nome, texto);
    widgets::enterPresses(b);
    return b;
}

} // namespace envelopes

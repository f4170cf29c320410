#pragma once
#include "platform/widgets/keyfilters.h"
#include "shell/frmCalendario.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/maskedbox.h"
#include "platform/money/money.h"
#include "platform/widgets/numberboxes.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidgetItem>
#include <QToolButton>

// Named controls as the posting windows build them.
namespace lancamento::controles {

// A button that Enter in a box never presses by itself.
inline QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    // The Enter order of the panels ends on their "Confirma".
    widgets::enterPresses(b);
    return b;
}

// Buttons at the right of a row, in order.
inline QList<QPushButton *> botoes(QWidget *pai, QBoxLayout *linha, const QList<QPair<QString, QString>> &nomesTextos)
{
    QList<QPushButton *> r;
    linha->addStretch();
    for (const auto &[nome, texto] : nomesTextos) {
        r.append(botao(pai, nome, texto));
        linha->addWidget(r.last());
    }
    return r;
}

inline QLabel *rotulo(QWidget *pai, const QString &texto, const QString &nome = {})
{
    auto *l = new QLabel(texto, pai);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

inline QComboBox *lista(QWidget *pai, const QString &nome, bool oculta = false)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    // Lists are filled after the window shows: the box follows its entries.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    if (oculta)
        c->hide();
    return c;
}

// An amount typed or pasted the Brazilian way, as wide as tamanho digits.
// The caption of its row names it in messages (see campo).
inline widgets::AmountBox *caixa_valor(QWidget *pai, const QString &nome, int tamanho, bool sinal = false)
{
    auto *m = new widgets::AmountBox(pai, nome, 2, sinal);
    m->setObjectName(nome);
    widgets::fitText(m, QString(tamanho + 2, u'0'));
    return m;
}

// What a box holds, blank as 0; read after widgets::checkBoxes passed.
inline qint64 valor(const widgets::AmountBox *caixa)
{
    return caixa->unitsOrZero().value_or(0);
}

// A percentage with two decimals ("12,5").
inline widgets::AmountBox *caixa_percentual(QWidget *pai, const QString &nome)
{
    auto *m = widgets::AmountBox::percent(pai, nome);
    m->setObjectName(nome);
    widgets::maxChars(m, 6);
    widgets::fitText(m, QStringLiteral("00000000"));
    return m;
}

inline widgets::DateBox *caixa_data(QWidget *pai, const QString &nome)
{
    auto *m = new widgets::DateBox(pai, nome);
    m->setObjectName(nome);
    widgets::fitText(m, QStringLiteral("00/00/0000"));
    return m;
}

// Names a box in its messages by the caption it stands under or beside.
inline void campo(QWidget *caixa, QString legenda)
{
    legenda = legenda.trimmed();
    while (legenda.endsWith(u':'))
        legenda.chop(1);
    legenda = legenda.trimmed();
    if (auto *a = qobject_cast<widgets::AmountBox *>(caixa))
        a->setField(legenda);
    else if (auto *d = qobject_cast<widgets::DateBox *>(caixa))
        d->setField(legenda);
    else if (auto *c = qobject_cast<widgets::CountBox *>(caixa))
        c->setField(legenda);
}

// A money cell of a schedule grid: shown formatted, its cents kept in the
// item, so what is stored is what is shown and never read back from text.
inline void poe_centavos(QTableWidgetItem *item, qint64 centavos)
{
    item->setText(money::format(centavos));
    item->setData(Qt::UserRole, centavos);
}
inline qint64 centavos_de(const QTableWidgetItem *item)
{
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

// The calendar button beside a date box.
inline QToolButton *botao_data(QWidget *pai, const QString &nome)
{
    return botao_calendario(pai, nome);
}

} // namespace lancamento::controles

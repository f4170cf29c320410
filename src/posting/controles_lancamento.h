#pragma once
#include "platform/widgets/keyfilters.h"
#include "shell/frmCalendario.h"
#include "platform/widgets/maskedbox.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

// Named controls as the posting windows build them.
namespace lancamento::controles {

// Enter on a button that has the focus presses it: the Enter order of the
// panels ends on their "Confirma".
class EnterPressiona : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || k->isAutoRepeat())
            return false;
        auto *b = static_cast<QPushButton *>(watched);
        if (b->isEnabled())
            b->click();
        return true;
    }
};

// A button that Enter in a box never presses by itself.
inline QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    b->installEventFilter(new EnterPressiona(b));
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

// A box as wide as its longest text, never squeezed below it.
inline void largura(QLineEdit *caixa, const QString &maior)
{
    caixa->setFixedWidth(caixa->fontMetrics().horizontalAdvance(maior) + 12);
}

// An amount typed the Brazilian way: digits and one decimal comma.
inline widgets::MaskedBox *caixa_valor(QWidget *pai, const QString &nome, int tamanho)
{
    auto *m = new widgets::MaskedBox(pai);
    m->setObjectName(nome);
    m->setMaxLength(tamanho);
    m->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    largura(m, QString(tamanho + 2, u'0'));
    widgets::amountKeys(m);
    return m;
}

inline widgets::MaskedBox *caixa_data(QWidget *pai, const QString &nome)
{
    auto *m = new widgets::MaskedBox(QStringLiteral("##/##/####"), pai);
    m->setObjectName(nome);
    largura(m, QStringLiteral("00/00/00000"));
    return m;
}

// The calendar button beside a date box.
inline QToolButton *botao_data(QWidget *pai, const QString &nome)
{
    return botao_calendario(pai, nome);
}

} // namespace lancamento::controles

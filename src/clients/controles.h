#pragma once
#include "platform/widgets/keyfilters.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

// Named controls built alike by the client, policy, posting and claim windows.
namespace controles {

// A button that Enter in a box never presses by itself.
inline QPushButton *botao(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

inline QLabel *rotulo(QWidget *parent, const QString &texto, const QString &nome = {})
{
    auto *l = new QLabel(texto, parent);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

// A text box that takes at most limite typed characters (0: no limit).
inline QLineEdit *caixa(QWidget *parent, const QString &nome, int limite)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(nome);
    if (limite > 0)
        widgets::maxChars(b, limite);
    return b;
}

inline QRadioButton *opcao(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *o = new QRadioButton(texto, parent);
    o->setObjectName(nome);
    return o;
}

} // namespace controles

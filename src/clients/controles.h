#pragma once
#include <QLabel>
#include <QPushButton>
#include <QString>

// Named controls as the client windows build them.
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

} // namespace controles

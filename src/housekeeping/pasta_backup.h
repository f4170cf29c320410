#pragma once
#include <QString>
#include <QVariant>

class QWidget;

// The backup folder as parametros.backup keeps it.
namespace pasta_backup {

// The stored folder, or the null text when none is known: Null, and the
// empty text (what the upgrader and a too long folder leave) alike.
QString guardada(const QVariant &backup);
// What is stored for a folder: the trimmed text, or the empty text when it
// does not fit the column's 150 characters.
QString para_guardar(const QString &pasta);
// The folder as chosen, without a separator at its end (the root stays "/").
QString limpa(const QString &pasta);
// The data file's name inside the folder.
QString arquivo(const QString &pasta);
// The stored folder (as guardada gives it); a read that fails is shown
// and counts as no folder.
QString le(QWidget *janela);

} // namespace pasta_backup

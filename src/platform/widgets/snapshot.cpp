/*
 * Flattens what the controls of a window hold into one list of texts, walking every descendant
 * widget and adding entries by its kind. take keeps that list; changed builds a new one and
 * compares the two entry by entry, so both must be given the same window. Nothing is written to
 * the widgets on either path.
 */
#include "snapshot.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>

namespace widgets {

namespace {

QStringList values(const QWidget *window)
{
    QStringList out;
    // Children come in the order they were made, the same at every call.
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (auto *box = qobject_cast<const QLineEdit *>(w)) {
            // An editable list's own box is read with the list.
            if (!qobject_cast<const QComboBox *>(w->parentWidget()))
                out << box->text();
        } else if (auto *lista = qobject_cast<const QComboBox *>(w)) {
            // Index and text both count: typing in an editable list can change the text while the
            // index stays, and two entries may share one text.
            out << QString::number(lista->currentIndex()) + u'|' + lista->currentText();
        } else if (auto *botao = qobject_cast<const QAbstractButton *>(w)) {
            // A plain push button holds no state and gives no entry.
            if (botao->isCheckable())
                out << QString::number(botao->isChecked());
        } else if (auto *texto = qobject_cast<const QPlainTextEdit *>(w)) {
            out << texto->toPlainText();
        } else if (auto *rico = qobject_cast<const QTextEdit *>(w)) {
            // Plain text only, so a change of formatting alone does not count.
            out << rico->toPlainText();
        } else if (auto *guia = qobject_cast<const QAbstractSlider *>(w)) {
            // Scrolling changes nothing.
            if (!qobject_cast<const QScrollBar *>(w))
                out << QString::number(guia->value());
        } else if (auto *tabela = qobject_cast<const QTableWidget *>(w)) {
            // Cells without an item add nothing below, so the row count is what shows that an
            // empty row was added or removed.
            out << QString::number(tabela->rowCount());
            for (int r = 0; r < tabela->rowCount(); ++r)
                for (int c = 0; c < tabela->columnCount(); ++c)
                    if (const QTableWidgetItem *i = tabela->item(r, c))
                        out << i->text() + u'|' + QString::number(i->checkState());
        } else if (auto *itens = qobject_cast<const QListWidget *>(w)) {
            out << QString::number(itens->count());
            for (int r = 0; r < itens->count(); ++r)
                out << itens->item(r)->text();
        }
    }
    return out;
}

} // namespace

void InputSnapshot::take(const QWidget *window)
{
    m_values = values(window);
    m_taken = true;
}

bool InputSnapshot::changed(const QWidget *window) const
{
    return !m_taken || values(window) != m_values;
}

} // namespace widgets

#include "ui.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTranslator>

namespace ui {

Hooks &hooks()
{
    static Hooks h;
    return h;
}

namespace {
QMessageBox::StandardButton toStandard(Answer a)
{
    switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}
} // namespace

Answer message(QWidget *parent, const QString &text, const QString &title, Icon icon,
               Buttons buttons, Answer defaultButton)
{
    if (hooks().message)
        return hooks().message(Message{text, title, icon, buttons, defaultButton});

    // Centred on the window the user is working in: the modal one first.
    QWidget *owner = parent ? parent : QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    QMessageBox box(owner);
    box.setText(text);
    box.setWindowTitle(title);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    box.setDefaultButton(toStandard(defaultButton));
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return buttons == Buttons::Ok ? Answer::Ok
                  : (buttons == Buttons::YesNo ? Answer::No : Answer::Cancel);
    }
}

bool pergunta(QWidget *parent, const QString &text, const QString &title, Answer defaultButton)
{
    return message(parent, text, title, Icon::Question, Buttons::YesNo, defaultButton) == Answer::Yes;
}

Answer perguntaArriscada(QWidget *parent, const QString &text, const QString &title, Buttons buttons, Icon icon)
{
    return message(parent, text, title, icon, buttons, Answer::No);
}

void erroBanco(QWidget *parent, const QString &error)
{
    message(parent, QStringLiteral("Não foi possível gravar no arquivo de dados. Nada foi alterado.\n\n%1").arg(error),
            QStringLiteral("Erro"), Icon::Critical);
}

int execModal(QDialog *dialog, const std::function<void()> &afterClose)
{
    const int result = hooks().modal ? hooks().modal(dialog) : dialog->exec();
    if (afterClose)
        afterClose();
    return result;
}

QString escolheArquivo(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    if (hooks().file)
        return hooks().file(caption);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString escolhePasta(QWidget *parent, const QString &caption, const QString &folder)
{
    if (hooks().folder)
        return hooks().folder(caption);
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

QString salvaArquivo(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    if (hooks().saveFile)
        return hooks().saveFile(caption);
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

bool escolheImpressora(QWidget *parent, QPrinter *printer)
{
    if (hooks().printer)
        return hooks().printer(printer);
    QPrintDialog dlg(printer, parent);
    return dlg.exec() == QDialog::Accepted;
}

bool usePortuguese(QCoreApplication *app)
{
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(ptBR);
    // Lives as long as the program; installed once.
    static QTranslator *qtTexts = nullptr;
    if (qtTexts)
        return true;
    auto *translator = new QTranslator(app);
    if (!translator->load(ptBR, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !app->installTranslator(translator)) {
        delete translator;
        return false;
    }
    qtTexts = translator;
    return true;
}

QDateTime agora()
{
    return hooks().now ? hooks().now() : QDateTime::currentDateTime();
}

QDate hoje()
{
    return agora().date();
}

} // namespace ui

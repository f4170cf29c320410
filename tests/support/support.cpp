#include "support.h"

#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"

#include <QApplication>
#include <QFile>
#include <QLocale>

namespace testsupport {

void prepareTestProgram()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

namespace {
// The shipped file is built once per test program and copied per test.
QString templateFile(const QString &version)
{
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/DADOS-%1.MDB").arg(version);
    if (!QFile::exists(path)) {
        QString error;
        if (!db::Schema::shipped().createDataFile(path, version, &error))
            qFatal("cannot build the data file: %s", qPrintable(error));
    }
    return path;
}
} // namespace

ProgramFolder::ProgramFolder(const QString &version)
{
    QFile::copy(templateFile(version), dataFile());
    QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::WriteOwner);
    Rotinas::inicia_valores(m_dir.path());
}

void ProgramFolder::exec(const QString &sql, const QVariantList &params) const
{
    db::Connection c(dataFile());
    if (!c.exec(sql, params))
        qFatal("fixture SQL failed: %s: %s", qPrintable(sql), qPrintable(c.lastError()));
}

QVariant ProgramFolder::scalar(const QString &sql, const QVariantList &params) const
{
    db::Connection c(dataFile());
    return c.scalar(sql, params);
}

MessageRecorder::MessageRecorder()
{
    ui::hooks().message = [this](const ui::Message &m) {
        ui::Message rec = m;
        if (!m_answers.isEmpty())
            rec.answer = m_answers.takeFirst();
        else if (m.buttons == ui::Buttons::Ok)
            rec.answer = ui::Answer::Ok;
        m_messages.append(rec);
        return rec.answer;
    };
}

MessageRecorder::~MessageRecorder()
{
    ui::hooks().message = nullptr;
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const ui::Message &m : m_messages)
        out.append(m.text);
    return out;
}

ModalDriver::ModalDriver()
{
    ui::hooks().modal = [this](QDialog *d) {
        m_shown.append(d->objectName());
        if (m_handlers.isEmpty()) {
            qWarning("unexpected modal window %s", qPrintable(d->objectName()));
            return int(QDialog::Rejected);
        }
        auto handler = m_handlers.takeFirst();
        d->setResult(QDialog::Rejected);
        d->show();
        QCoreApplication::processEvents();
        handler(d);
        // A user closes a window with its own buttons; one left open means
        // a button that did nothing.
        if (d->isVisible())
            QTest::qFail(qPrintable(QStringLiteral("modal window %1 left open by its handler")
                                        .arg(d->objectName())),
                         __FILE__, __LINE__);
        d->hide();
        return d->result();
    };
}

ModalDriver::~ModalDriver()
{
    ui::hooks().modal = nullptr;
}

FixedToday::FixedToday(const QDate &date)
{
    ui::hooks().now = [date] { return QDateTime(date, QTime(10, 0)); };
}

FixedToday::~FixedToday()
{
    ui::hooks().now = nullptr;
}

} // namespace testsupport

#include "platform/db/datacontrol.h"

#include <QAbstractButton>

namespace testsupport {

void clica(QWidget *janela, const QString &botao)
{
    if (auto *b = child<QAbstractButton>(janela, botao))
        QTest::mouseClick(b, Qt::LeftButton);
}

QStringList valores(db::DataControl *lista, const QString &campo)
{
    QStringList out;
    const int c = lista->fieldIndex(campo);
    for (int i = 0; i < lista->recordCount(); ++i)
        out << lista->valueAt(i, c).toString();
    return out;
}

} // namespace testsupport

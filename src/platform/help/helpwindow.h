#pragma once
#include <QString>
#include <QWidget>

class QTextBrowser;
class QToolButton;

// The program's help: one HTML page per topic number (<topic>.html) in the
// help folder, topic 1 being the index. One help window serves the whole
// program; it does not block the window that asked for it.
namespace help {

// The help folder: "help" in the program folder unless set (tests).
QString folder();
void setFolder(const QString &path);

// The page file of a topic ("" when the folder has none for it).
QString pageOf(int topic);

// Opens the help window, or brings the open one forward, at the topic's
// page; a topic without a page opens topic 1.
void showTopic(int topic);

// The topic last asked of showTopic (0 before any), and the topic whose
// page the window shows now (0 when none is shown).
int lastRequestedTopic();
int shownTopic();

// The one help window, null until help is first shown.
QWidget *window();

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow();
    void openPage(const QString &file);
    int topic() const;
    QTextBrowser *browser() const { return m_browser; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTextBrowser *m_browser;
    QToolButton *m_back;
    QToolButton *m_forward;
};

} // namespace help

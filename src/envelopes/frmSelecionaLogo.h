#pragma once
#include <QDialog>

class QListWidget;
class frmConfigEnvelope;

// The picture files of the program folder, one of which becomes the logo.
class frmSelecionaLogo : public QDialog {
    Q_OBJECT
public:
    explicit frmSelecionaLogo(frmConfigEnvelope *config);
    bool vazia() const;

private:
    void confirma();

    frmConfigEnvelope *m_config;
    QListWidget *fileLogo = nullptr;
};

// What a logo picture should be like, and where it must be.
class frmInfoLogo : public QDialog {
    Q_OBJECT
public:
    explicit frmInfoLogo(QWidget *parent = nullptr);
};

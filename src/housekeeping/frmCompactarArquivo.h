#pragma once
#include <QDialog>

// Compacts the data file: the same rows in a smaller file.
class frmCompactarArquivo : public QDialog {
    Q_OBJECT
public:
    explicit frmCompactarArquivo(QWidget *parent = nullptr);

    // Does the compaction and reports it; true when it was done.
    bool compacta_arquivo();

private:
    void confirma();
};

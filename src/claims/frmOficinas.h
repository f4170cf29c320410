#pragma once
#include <QDialog>

class QLineEdit;
class frmManutencaoSinistro;
namespace db {
class DataControl;
}
namespace widgets {
class DataGrid;
}

// The workshops of earlier claims: the one chosen fills the claim editor's
// four workshop boxes.
class frmOficinas : public QDialog {
    Q_OBJECT
public:
    explicit frmOficinas(frmManutencaoSinistro *editor);

    db::DataControl *dtaOficinas = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void seleciona();

    frmManutencaoSinistro *m_editor;
    widgets::DataGrid *dbgOficinas = nullptr;
};

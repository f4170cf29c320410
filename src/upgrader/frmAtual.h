#pragma once
#include <QDialog>

// Quorel's one window: the whole run happens as it loads, and it closes
// when the run ends; the user sees only the run's messages.
class frmAtual : public QDialog {
    Q_OBJECT
public:
    explicit frmAtual(QWidget *parent = nullptr);
    // The run over the data file of the folder; true when it ended well.
    bool executa_atualizacao(const QString &pasta);
};

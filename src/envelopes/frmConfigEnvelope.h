#pragma once
#include "platform/ui/ui.h"

#include <QDialog>
#include <QImage>
#include <QVariantMap>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QTabWidget;
class QPushButton;
namespace widgets {
class CountBox;
}

// The two envelope layouts kept in the parametros row.
class frmConfigEnvelope : public QDialog {
    Q_OBJECT
public:
    explicit frmConfigEnvelope(QWidget *parent = nullptr);

    // The type the logo chooser works for: 1 or 2.
    int wn_logo = 1;

    // One tab's controls; type 2 names its controls apart.
    struct Aba {
        int tipo = 1;
        QRadioButton *optTipo1 = nullptr, *optTipo2 = nullptr;
        QGroupBox *fraPapel = nullptr, *fraMedidas = nullptr;
        QRadioButton *optPapel1 = nullptr, *optPapel2 = nullptr;
        widgets::CountBox *txtLargura = nullptr, *txtAltura = nullptr;
        QLabel *imgRetrato = nullptr, *imgPaisagem = nullptr;
        QRadioButton *optRodape1 = nullptr, *optRodape2 = nullptr;
        QRadioButton *optLogo1 = nullptr, *optLogo2 = nullptr;
        QGroupBox *fraLogo = nullptr;
        QPushButton *cmdSelecionaLogo = nullptr;
        QSlider *Slider1 = nullptr;
        QLabel *imgLogo = nullptr, *lblMedidaLogo = nullptr, *lblInfoLogo = nullptr;
        QRadioButton *optBandeja[3] = {};
        QRadioButton *optSimDetecta = nullptr, *optNaoDetecta = nullptr;
        // per part (logo, address, footer) and axis: the first option (up or
        // left), the second, and the size list
        std::array<std::array<QRadioButton *, 2>, 3> optPrimeiro{}, optSegundo{};
        std::array<std::array<QComboBox *, 2>, 3> cmbMedida{};
        QLineEdit *txtArqlogo = nullptr, *txtLogoVelho = nullptr;
        QImage logo; // the picture at its own size
    };
    Aba aba[2];

    // The chooser's result for the type in wn_logo.
    void logo_escolhido(const QString &arquivo);
    void sem_logo();

    void confirma();
    void cancela();

protected:
    // Esc asks as "Cancela" does, so typing is not lost to a stray key.

private:
    void monta_aba(Aba &a, QWidget *pagina);
    void carrega(Aba &a);
    void visibilidade(Aba &a);
    void mostra_figura(Aba &a);
    void texto_medida(Aba &a);
    void seleciona_logo(Aba &a);
    QString valida(const Aba &a) const;
    QVariantMap valores(const Aba &a) const;

    QVariantMap m_parametros; // as read when the window opened
    // The settings shown are the stored ones only when they were read.
    ui::ReadGuard m_leitura;
    QTabWidget *SSTEnvelope = nullptr;
};

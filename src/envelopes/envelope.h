#pragma once
#include "platform/ui/ui.h"

#include <QImage>
#include <QWidget>
#include <QString>
#include <QVariantMap>

#include <array>
#include <memory>

class QPrinter;
class QWidget;

namespace print {
class PagePainter;
}

// The envelope and label engines: what an envelope or a label carries and
// where each of its parts goes on the printer page.
namespace envelopes {

// The six addressee texts of an envelope or a label.
struct Destinatario {
    QString nome, endereco, bairro, cidade, estado, cep;
};

// The parts of an envelope that can be shifted, and the two axes.
enum Elemento { Logo = 0, Endereco = 1, Rodape = 2 };
enum Eixo { Vertical = 0, Horizontal = 1 };

// One envelope type's settings as the parametros row holds them (type 1 in
// the plain columns, type 2 in the same names with "o" in front).
struct ConfigEnvelope {
    QString tipoenvelope, tipopapel, rodape, logo, arqlogo, bandeja, detecta;
    int largura = 0, altura = 0, escala = 5;
    // direction (1 up/left, else down/right) and distance in mm, per part and axis
    std::array<std::array<int, 2>, 3> direcao{};
    std::array<std::array<int, 2>, 3> medida{};
};

// The column of a setting for a type: "tipoenvelope" / "otipoenvelope";
// the paper-size flags are impdetecta1 / impdetecta2.
QString coluna(const QString &nome, int tipo);
// The logo file as the program folder keeps it, from its stored name; the
// empty text when the name would lead out of that folder ("../", a path).
QString caminho_logo(const QString &arqlogo);
// "l", "e", "r" then "vertical" / "horizontal", after "d" or "m".
QString coluna_ajuste(char dm, Elemento e, Eixo x, int tipo);
// Reads a type's settings from the parametros row (columns by name).
ConfigEnvelope le_config(const QVariantMap &parametros, int tipo);

// Where the parts of one envelope go, in cm on the printer page.
struct PaginaEnvelope {
    double largura = 0, altura = 0; // L and H, mm
    bool retrato = false;
    bool forcaA4 = true;
    bool temLogo = false;
    double xl = 0, yl = 0, x = 0, y = 0, xr = 0, yr = 0;
    // The envelope's right edge on the page (cm): lines stop 0.5 cm short.
    double direita = 0;
    double tamanhoRodape = 7;
};
PaginaEnvelope calcula_envelope(const ConfigEnvelope &c, bool logoValido);

// The shift of a part along an axis, in cm: negative is up or left.
double deslocamento(const ConfigEnvelope &c, Elemento e, Eixo x);

// Printed logo size in cm: its long side is escala + 1 cm, the other in
// proportion to the picture.
struct TamanhoLogo {
    double largura = 0, altura = 0;
};
TamanhoLogo tamanho_logo(int escala, int larguraPixels, int alturaPixels);

// The brokerage footer: name, street, city, state and CEP, then the phone.
QString texto_rodape(const QVariantMap &parametros);

// A stored CEP as printed: an empty mask prints nothing.
QString cep_impresso(const QString &cep);

// Draws one envelope on the painter's current page.
void imprime_envelope(print::PagePainter &p, const PaginaEnvelope &pagina, const ConfigEnvelope &c,
                      const Destinatario &d, const QString &rodape, const QImage &logo);

// The envelope engine of a printing window: the parametros row, the chosen
// type's logo, and one print job at a time.
class MotorEnvelope {
public:
    MotorEnvelope();
    ~MotorEnvelope();

    // Reads the parametros row again; false with the error.
    bool carrega(QString *erro);
    const QVariantMap &parametros() const { return m_parametros; }

    // Loads the type's logo and its printed size. A logo switched on whose
    // picture cannot be read is told to the user once; the type's envelopes
    // then print without it.
    void mostra_logo(int tipo);
    const QImage &logo() const { return m_logo; }
    bool logoValido() const { return m_logoValido; }
    TamanhoLogo tamanhoLogo() const { return m_tamanho; }

    // Starts a job for the type: the printer dialog when asked (false, and
    // nothing printed, when cancelled), orientation and paper.
    enum class Inicio { Pronto, Cancelado, Falhou };
    Inicio inicia(QWidget *parent, int tipo, bool escolheImpressora);
    // One envelope on its own page.
    void imprime(const Destinatario &d);
    // Sends the job; false when the printer failed at any point. A job not
    // ended is discarded.
    bool termina();
    void descarta();

    PaginaEnvelope pagina() const { return m_pagina; }

private:
    QVariantMap m_parametros;
    QImage m_logo;
    bool m_logoValido = false;
    TamanhoLogo m_tamanho;
    int m_tipoLogo = 1;
    ConfigEnvelope m_config;
    PaginaEnvelope m_pagina;
    std::unique_ptr<QPrinter> m_impressora;
    std::unique_ptr<print::PagePainter> m_pintor;
    int m_envelopes = 0;
};

// "Erro na seleção da impressora !"
void erro_impressora();
// Whether a job may go on; a failed start is told to the user, a cancelled
// printer dialog is not.
bool pronto(MotorEnvelope::Inicio inicio);

// Label sheets: A4, 3 columns by 10 rows of 25.4 x 66.7 mm labels.
struct PosicaoEtiqueta {
    double x = 0, y = 0;
};
PosicaoEtiqueta posicao_etiqueta(int numero);

// Draws one label at its place on the sheet: lines 1 to 4 in capitals, the
// CEP as stored; the sender labels print the CEP at the base size. A line
// too long for the label is drawn smaller, then cut with a mark.
constexpr double LarguraEtiqueta = 6.67;
constexpr double MargemEtiqueta = 0.2;
void imprime_etiqueta(print::PagePainter &p, const Destinatario &d, int numero, double tamanhoBase,
                      bool remetente = false);

// A run of labels from a start position, a new sheet after position 30.
class CorridaEtiquetas {
public:
    explicit CorridaEtiquetas(double tamanhoBase = 6.5, bool remetente = false);
    ~CorridaEtiquetas();
    // Always asks for the printer; false when cancelled or failed.
    MotorEnvelope::Inicio inicia(QWidget *parent, int etiquetaInicial);
    // The printer chosen in the dialog stays the program's printer after
    // the run (the label windows of the mailings), instead of the one the
    // program used before.
    void mantem_impressora() { m_mantem = true; }
    void imprime(const Destinatario &d);
    bool termina();
    // Drops the run (stopped by the user): nothing is sent.
    void descarta();
    int proxima() const { return m_numero; }

private:
    double m_base;
    bool m_remetente;
    bool m_mantem = false;
    int m_numero = 1;
    std::unique_ptr<QPrinter> m_impressora;
    std::unique_ptr<print::PagePainter> m_pintor;
};

// Prints total recipients, proximo(i) giving the i-th, on a run of envelopes
// or labels, with a progress dialog: a cancel drops the whole run (nothing
// is sent). False when cancelled.
template <typename Corrida, typename Proximo>
bool imprime_cada(QWidget *janela, Corrida &corrida, const QString &texto, qint64 total, Proximo proximo)
{
    ui::Progresso progresso(janela, janela->windowTitle(), texto);
    for (qint64 feitos = 0; feitos < total;) {
        corrida.imprime(proximo(feitos));
        if (!progresso.avanca(++feitos, total)) {
            corrida.descarta();
            return false;
        }
    }
    return true;
}

} // namespace envelopes

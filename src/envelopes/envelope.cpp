/*
 * Turns the stored envelope settings into positions in centimetres, and prints envelopes and label
 * sheets. The path for envelopes is carrega, then mostra_logo, then inicia, which fixes the page
 * layout for the job, then imprime once per recipient and termina or descarta. Labels follow the
 * same start, print and end pattern in CorridaEtiquetas but need no settings row. In both classes
 * the painter draws on the printer object, so it is released first.
 */
#include "envelope.h"

#include "common/enderecos.h"
#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/print/pagepainter.h"
#include "platform/print/printers.h"
#include "platform/print/printjob.h"
#include "platform/ui/ui.h"
#include "platform/widgets/maskedbox.h"

#include <QFileInfo>
#include <algorithm>
#include <QImageReader>
#include <QPrinter>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QWidget>

namespace envelopes {

namespace {

const char *const Letras[] = {"l", "e", "r"};
const char *const Eixos[] = {"vertical", "horizontal"};

// A missing column and a NULL one both read as the empty text.
QString texto(const QVariantMap &p, const QString &coluna)
{
    const QVariant v = p.value(coluna);
    return v.isNull() ? QString() : v.toString();
}

// The default stands in for a missing column or a text that is no number; a stored 0 is kept.
int numero(const QVariantMap &p, const QString &coluna, int padrao)
{
    bool ok = false;
    const int n = p.value(coluna).toInt(&ok);
    return ok ? n : padrao;
}

QString pastaPrograma()
{
    return QFileInfo(Rotinas::wc_caminho_dados).absolutePath();
}

} // namespace

QString caminho_logo(const QString &arqlogo)
{
    // Any slash or backslash rejects the name, so a subfolder does not work either; the empty path
    // returned then fails to load like an unreadable picture.
    const QString nome = arqlogo.trimmed();
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..") || nome.contains(u'/')
        || nome.contains(u'\\'))
        return {};
    return pastaPrograma() + QLatin1Char('/') + nome;
}

QString coluna(const QString &nome, int tipo)
{
    if (nome == QLatin1String("impdetecta"))
        return nome + QString::number(tipo == 1 ? 1 : 2);
    return tipo == 1 ? nome : QStringLiteral("o") + nome;
}

// The logo's vertical direction is "dlvertical" for type 1 and "odlvertical" for type 2.
QString coluna_ajuste(char dm, Elemento e, Eixo x, int tipo)
{
    return coluna(QLatin1Char(dm) + QLatin1String(Letras[e]) + QLatin1String(Eixos[x]), tipo);
}

ConfigEnvelope le_config(const QVariantMap &p, int tipo)
{
    ConfigEnvelope c;
    c.tipoenvelope = texto(p, coluna(QStringLiteral("tipoenvelope"), tipo));
    c.tipopapel = texto(p, coluna(QStringLiteral("tipopapel"), tipo));
    c.rodape = texto(p, coluna(QStringLiteral("rodape"), tipo));
    c.logo = texto(p, coluna(QStringLiteral("logo"), tipo));
    c.arqlogo = texto(p, coluna(QStringLiteral("arqlogo"), tipo));
    c.bandeja = texto(p, coluna(QStringLiteral("bandeja"), tipo));
    c.detecta = texto(p, coluna(QStringLiteral("impdetecta"), tipo));
    c.largura = numero(p, coluna(QStringLiteral("largura"), tipo), 0);
    c.altura = numero(p, coluna(QStringLiteral("altura"), tipo), 0);
    c.escala = numero(p, coluna(QStringLiteral("escala"), tipo), 5);
    for (int e = Logo; e <= Rodape; ++e)
        for (int x = Vertical; x <= Horizontal; ++x) {
            // An unset shift reads as direction 2 and distance 0, which leaves the part at its
            // computed place.
            c.direcao[e][x] = numero(p, coluna_ajuste('d', Elemento(e), Eixo(x), tipo), 2);
            c.medida[e][x] = numero(p, coluna_ajuste('m', Elemento(e), Eixo(x), tipo), 0);
        }
    return c;
}

PaginaEnvelope calcula_envelope(const ConfigEnvelope &c, bool logoValido)
{
    PaginaEnvelope p;
    // The standard envelope has a fixed size and is landscape; the stored measures count only for
    // the custom one.
    if (c.tipoenvelope == QLatin1String("1")) {
        p.largura = 248;
        p.altura = 185;
        p.retrato = false;
    } else {
        p.largura = c.largura;
        p.altura = c.altura;
        p.retrato = c.tipopapel == QLatin1String("1");
    }
    p.forcaA4 = c.detecta.isEmpty() || c.detecta == QLatin1String("N");
    p.temLogo = logoValido && c.logo == QLatin1String("1");
    p.tamanhoRodape = p.largura < 150 ? 5 : 7;
    const double L = p.largura;
    const double H = p.altura;
    // Across the paper path the envelope lies at the tray's left, right or
    // centre; a tray never stored reads as the right, as the settings show it.
    const double atravessa = p.retrato ? L : H;
    // T is the gap in cm before the envelope's near edge, on a path 21.5 cm wide. For the standard
    // height of 185 mm the right tray gives 21.5 - 18.5 = 3, the centre 10.75 - 9.25 = 1.5 and the
    // left 0.
    double T = 21.5 - atravessa / 10.0;
    if (c.bandeja == QLatin1String("1"))
        T = 0;
    else if (c.bandeja == QLatin1String("3"))
        T = 10.75 - atravessa / 20.0;
    // In portrait the tray gap shifts x. A 110 x 220 mm envelope at the right has T = 10.5: logo
    // at 11 across, address at 13.25 across and 9.5 down, right edge at 21.5.
    if (p.retrato) {
        p.xl = T + 0.5;
        p.yl = 0.5;
        p.x = T + (L - 35) / 20.0 - 1;
        p.y = H / 20.0 - 1.5;
        p.xr = T + 0.5;
        p.yr = H / 10.0 - 1.5;
        p.direita = T + L / 10.0;
    } else {
        // In landscape the tray gap shifts y, and G moves x so that the right edge lands at 27.5
        // cm whatever the width. The standard envelope at the right has G = 6.2, so its address
        // starts at 8.2 across and 10 down.
        const double G = (310 - L) / 10.0;
        p.xl = G - 3;
        p.yl = T + 0.5;
        p.x = G + 2;
        p.y = T + (H - 25) / 20.0 - 1;
        p.xr = G - 3;
        p.yr = T + H / 10.0 - 1.5;
        p.direita = G - 3.5 + L / 10.0;
    }
    return p;
}

double deslocamento(const ConfigEnvelope &c, Elemento e, Eixo x)
{
    // Millimetres become centimetres: 15 with direction 1 gives -1.5, with any other direction
    // 1.5.
    const double m = c.medida[e][x] / 10.0;
    return c.direcao[e][x] == 1 ? -m : m;
}

// A 300 x 150 picture at scale 5 prints 6 x 3 cm; a square one takes the second return and gets 6
// x 6. Neither side may be 0, since the sides divide each other; mostra_logo refuses such
// pictures.
TamanhoLogo tamanho_logo(int escala, int larguraPixels, int alturaPixels)
{
    const double e = escala + 1;
    const double W = larguraPixels;
    const double P = alturaPixels;
    if (W > P)
        return {e, e / (W / P)};
    return {e / (P / W), e};
}

QString texto_rodape(const QVariantMap &p)
{
    // Without a phone the part is empty, label included, rather than a bare "Fone: ".
    const QString fone = texto(p, QStringLiteral("fone")).trimmed();
    return Rotinas::junta_partes({p.value(QStringLiteral("nome")), p.value(QStringLiteral("endereco")),
                                  p.value(QStringLiteral("cidade")), p.value(QStringLiteral("estado")),
                                  cep_impresso(texto(p, QStringLiteral("cep"))),
                                  fone.isEmpty() ? QString() : QStringLiteral("Fone: ") + fone});
}

QString cep_impresso(const QString &cep)
{
    return Rotinas::cep_impresso(cep);
}

void imprime_envelope(print::PagePainter &p, const PaginaEnvelope &pagina, const ConfigEnvelope &c,
                      const Destinatario &d, const QString &rodape, const QImage &logo)
{
    if (pagina.temLogo && !logo.isNull()) {
        const TamanhoLogo t = tamanho_logo(c.escala, logo.width(), logo.height());
        p.drawPicture(logo, pagina.xl + deslocamento(c, Logo, Horizontal), pagina.yl + deslocamento(c, Logo, Vertical),
                      t.largura, t.altura);
    }
    const double x = pagina.x + deslocamento(c, Endereco, Horizontal);
    const double y0 = pagina.y + deslocamento(c, Endereco, Vertical);
    const QStringList linhas{d.nome, d.endereco, d.bairro, Rotinas::junta_partes({d.cidade, d.estado}),
                             cep_impresso(d.cep)};
    // Every line stays on the envelope: a long one is drawn smaller, then cut.
    const auto ate_a_borda = [&pagina](double desde) { return std::max(1.0, pagina.direita - 0.5 - desde); };
    // The size found on entry is the address size; it is set again before each line so that each
    // starts from it.
    const double tamanho = p.fontSize();
    for (int i = 0; i < linhas.size(); ++i) {
        p.setBold(i == 0);
        p.setFontSize(tamanho);
        p.setCurrentX(x);
        // Rows are fixed at 0.5 cm, so an empty text leaves a gap instead of pulling the next line
        // up.
        p.setCurrentY(y0 + 0.5 * i);
        p.print(linhas[i], ate_a_borda(x));
    }
    p.setBold(false);
    p.setFontSize(tamanho);
    // The footer size is still set on return, which is why the caller sets the font again before
    // the next envelope.
    if (c.rodape == QLatin1String("1")) {
        p.setFontSize(pagina.tamanhoRodape);
        const double xr = pagina.xr + deslocamento(c, Rodape, Horizontal);
        p.setCurrentX(xr);
        p.setCurrentY(pagina.yr + deslocamento(c, Rodape, Vertical));
        p.print(rodape, ate_a_borda(xr));
    }
}

MotorEnvelope::MotorEnvelope() = default;
MotorEnvelope::~MotorEnvelope() = default;

bool MotorEnvelope::carrega(QString *erro)
{
    db::Connection c(Rotinas::wc_caminho_dados);
    if (!c.isOpen()) {
        *erro = c.lastError();
        return false;
    }
    QSqlQuery q = c.query(QStringLiteral("select * from parametros"));
    if (c.failed() || !q.next()) {
        *erro = c.failed() ? c.lastError() : QStringLiteral("A tabela de parâmetros está vazia.");
        return false;
    }
    // The old row is dropped only once the new one is in hand, so a failed reload keeps the
    // previous settings. Names are lowered because the lookups use lower-case keys.
    m_parametros.clear();
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        m_parametros.insert(r.fieldName(i).toLower(), q.value(i));
    return true;
}

void MotorEnvelope::mostra_logo(int tipo)
{
    // The state is reset before any early return, so no logo of the other type survives.
    // m_tipoLogo records which type the picture belongs to, and inicia compares it.
    m_tipoLogo = tipo;
    m_logo = QImage();
    m_tamanho = {};
    m_logoValido = true;
    const ConfigEnvelope c = le_config(m_parametros, tipo);
    if (c.logo != QLatin1String("1"))
        return;
    // Switched on with no file named: nothing to print, nothing to say.
    if (c.arqlogo.trimmed().isEmpty()) {
        m_logoValido = false;
        return;
    }
    QImageReader leitor(caminho_logo(c.arqlogo));
    const QImage imagem = leitor.read();
    if (imagem.isNull() || imagem.height() == 0 || imagem.width() == 0) {
        m_logoValido = false;
        Rotinas::mensagem_aviso(QStringLiteral(
            "O arquivo selecionado com o logotipo da corretora está ausente ou com problemas. Os envelopes serão "
            "impressos sem logotipo. Verifique se o arquivo está com o nome e local corretos ou selecione um novo "
            "arquivo com o logotipo na opção CONFIGURAÇÕES DO ENVELOPE."));
        return;
    }
    m_logo = imagem;
    m_tamanho = tamanho_logo(c.escala, imagem.width(), imagem.height());
}

namespace {

// A run is named by the window that prints it, after what it prints: a
// window that prints envelopes and labels names each run by its own kind.
QString nome_do_trabalho(QWidget *parent, const QString &oque)
{
    // For labels, "Impressão de Envelopes e Etiquetas" becomes "Impressão de Etiquetas".
    const QString outro = oque == QLatin1String("Etiquetas") ? QStringLiteral("Envelopes") : QStringLiteral("Etiquetas");
    QString titulo = parent ? parent->window()->windowTitle() : QString();
    titulo.replace(QRegularExpression(QStringLiteral("Envelopes *(e|/) *Etiquetas")), oque);
    titulo.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(outro)), oque);
    // The last letter is left off so that a singular title such as "Envelope Avulso" also counts;
    // a title without the word is replaced by the kind alone.
    if (!titulo.contains(oque.chopped(1)))
        titulo = oque;
    return print::documentName(titulo);
}

void preparaPapel(QPrinter &impressora, const PaginaEnvelope &pagina)
{
    impressora.setPageOrientation(pagina.retrato ? QPageLayout::Portrait : QPageLayout::Landscape);
    if (pagina.forcaA4)
        impressora.setPageSize(QPageSize(QPageSize::A4));
}

} // namespace

MotorEnvelope::Inicio MotorEnvelope::inicia(QWidget *parent, int tipo, bool escolheImpressora)
{
    // An unfinished job is aborted before its printer is replaced. The layout is fixed here for
    // the whole job, while the footer text is read from the row at each envelope.
    descarta();
    m_config = le_config(m_parametros, tipo);
    // The logo prints only if mostra_logo last ran for this same type; otherwise the envelope goes
    // out without one.
    m_pagina = calcula_envelope(m_config, m_logoValido && m_tipoLogo == tipo);
    m_impressora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_impressora->setDocName(nome_do_trabalho(parent, QStringLiteral("Envelopes")));
    // The job prints where the user says; the program's printer stays.
    const auto papel = [this](QPrinter &impressora) { preparaPapel(impressora, m_pagina); };
    // papel reads m_pagina, so the layout has to be computed before the dialog. After a cancel
    // there is no painter: imprime ignores its calls and termina returns false.
    if (!print::choosePrinter(parent, *m_impressora, papel, escolheImpressora)) {
        m_impressora.reset();
        return Inicio::Cancelado;
    }
    m_pintor = std::make_unique<print::PagePainter>(m_impressora.get());
    m_pintor->setFontName(QStringLiteral("Verdana"));
    m_pintor->setFontSize(9);
    m_envelopes = 0;
    if (m_pintor->failed()) {
        descarta();
        return Inicio::Falhou;
    }
    return Inicio::Pronto;
}

void MotorEnvelope::imprime(const Destinatario &d)
{
    if (!m_pintor)
        return;
    // The page turns before each envelope but the first, so no blank page follows the last.
    if (m_envelopes++ > 0)
        m_pintor->newPage();
    // imprime_envelope takes the address size from the painter and may leave it at the footer's 5
    // or 7; without this the second envelope's address would shrink.
    m_pintor->setFontName(QStringLiteral("Verdana"));
    m_pintor->setFontSize(9);
    imprime_envelope(*m_pintor, m_pagina, m_config, d, texto_rodape(m_parametros), m_logo);
}

bool MotorEnvelope::termina()
{
    if (!m_pintor)
        return false;
    // The result is taken before the painter goes; a second call finds no job and returns false.
    const bool ok = print::finishJob(*m_pintor);
    m_pintor.reset();
    m_impressora.reset();
    return ok;
}

void MotorEnvelope::descarta()
{
    if (m_pintor)
        m_pintor->abort();
    m_pintor.reset();
    m_impressora.reset();
}

void erro_impressora()
{
    Rotinas::mensagem_aviso(QStringLiteral("Erro na seleção da impressora !"));
}

bool pronto(MotorEnvelope::Inicio inicio)
{
    if (inicio == MotorEnvelope::Inicio::Falhou)
        erro_impressora();
    return inicio == MotorEnvelope::Inicio::Pronto;
}

PosicaoEtiqueta posicao_etiqueta(int numero)
{
    static const double Linhas[] = {1.3, 3.84, 6.38, 8.92, 11.46, 14.0, 16.54, 19.08, 21.62, 24.16};
    // Positions run left to right, then down: 5 is column 1, row 1 counting from 0, at 7.5 and
    // 3.84 cm, and 30 is the last, at 14.5 and 24.16. Numbers outside 1 to 30 are pulled to the
    // nearest end, which keeps the row index inside the table.
    const int n = qBound(1, numero, 30);
    const int c = (n - 1) % 3;
    const int r = (n - 1) / 3;
    return {0.5 + 7.0 * c, Linhas[r]};
}

void imprime_etiqueta(print::PagePainter &p, const Destinatario &d, int numero, double tamanhoBase, bool remetente)
{
    const PosicaoEtiqueta pos = posicao_etiqueta(numero);
    const QStringList linhas{d.nome.toUpper(), d.endereco.toUpper(), d.bairro.toUpper(),
                             Rotinas::junta_partes({d.cidade, d.estado}).toUpper()};
    // Leaves 6.47 cm for the text, so a long line stops short of the next column, 7 cm on.
    const double largura = LarguraEtiqueta - MargemEtiqueta;
    for (int i = 0; i < linhas.size(); ++i) {
        p.setFontSize(tamanhoBase);
        p.setBold(i == 0);
        p.setCurrentX(pos.x);
        p.setCurrentY(pos.y + 0.35 * i);
        p.print(linhas[i], largura);
    }
    p.setBold(true);
    p.setFontSize(remetente ? tamanhoBase : 8);
    p.setCurrentX(pos.x);
    p.setCurrentY(pos.y + 1.4);
    p.print(cep_impresso(d.cep), largura);
    p.setBold(false);
    p.setFontSize(tamanhoBase);
}

CorridaEtiquetas::CorridaEtiquetas(double tamanhoBase, bool remetente)
    : m_base(tamanhoBase)
    , m_remetente(remetente)
{
}

CorridaEtiquetas::~CorridaEtiquetas()
{
    // A run left without termina is aborted here, not sent.
    if (m_pintor)
        m_pintor->abort();
}

MotorEnvelope::Inicio CorridaEtiquetas::inicia(QWidget *parent, int etiquetaInicial)
{
    m_impressora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_impressora->setDocName(nome_do_trabalho(parent, QStringLiteral("Etiquetas")));
    // The sheet is A4 whatever paper the dialog offered.
    const auto folha = [](QPrinter &impressora) {
        print::a4Paper(impressora);
        impressora.setPageOrientation(QPageLayout::Portrait);
    };
    if (!print::choosePrinter(parent, *m_impressora, folha)) {
        m_impressora.reset();
        return MotorEnvelope::Inicio::Cancelado;
    }
    // File output or an unnamed printer does not become the program's printer.
    if (m_mantem && m_impressora->outputFormat() == QPrinter::NativeFormat && !m_impressora->printerName().isEmpty())
        print::setProgramPrinter(m_impressora->printerName());
    m_pintor = std::make_unique<print::PagePainter>(m_impressora.get());
    m_pintor->setFontName(QStringLiteral("Verdana"));
    m_pintor->setFontSize(m_base);
    m_numero = qBound(1, etiquetaInicial, 30);
    return m_pintor->failed() ? MotorEnvelope::Inicio::Falhou : MotorEnvelope::Inicio::Pronto;
}

void CorridaEtiquetas::imprime(const Destinatario &d)
{
    if (!m_pintor)
        return;
    imprime_etiqueta(*m_pintor, d, m_numero, m_base, m_remetente);
    // m_numero is the next free position, so proxima gives the place where a later run can start;
    // after 30 it is 1 again.
    if (m_numero < 30) {
        ++m_numero;
        return;
    }
    m_numero = 1;
    m_pintor->newPage();
}

void CorridaEtiquetas::descarta()
{
    if (m_pintor)
        m_pintor->abort();
    m_pintor.reset();
    m_impressora.reset();
}

bool CorridaEtiquetas::termina()
{
    if (!m_pintor)
        return false;
    const bool ok = print::finishJob(*m_pintor);
    m_pintor.reset();
    m_impressora.reset();
    return ok;
}

} // namespace envelopes

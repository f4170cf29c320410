/*
 * Keeps the recipients to be printed as packed UTF-8 rows, with a count of the rows holding each
 * client code. Clients come one at a time from a data control or in bulk through le_clientes,
 * which builds finished rows for inclui_clientes; typed recipients are packed directly. All of
 * these pass through acrescenta, which keeps rows and counts in step, as exclui and limpa do when
 * removing. The grid model reads the same list in place, so mudou must follow a change for the
 * view to show it.
 */
#include "lista_livre.h"

#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/maskedbox.h"
#include "selecao_envio.h"

#include <array>
#include <charconv>
#include <cstring>

namespace envelopes {

namespace {

// In UTF-8 a byte below 0x80 is never part of a longer character, so rows can be searched for it
// byte by byte. The texts themselves must not contain it.
constexpr char Separador = '\x1f';

// Writes 12 separators whatever the length of linha: value gives an empty text for a missing
// column, so callers may pass only the first ones.
QByteArray empacota(const QStringList &linha)
{
    QByteArray out;
    for (int c = 0; c < ListaLivre::Colunas; ++c) {
        if (c > 0)
            out += Separador;
        out += linha.value(c).toUtf8();
    }
    return out;
}

QStringList vazia_()
{
    return QStringList(ListaLivre::Colunas, QString());
}

// The bytes of one column of a row.
QByteArrayView coluna(const QByteArray &linha, int c)
{
    // Skips c separators to find the start; a row with too few gives an empty view. The view
    // points into the row's own bytes, so it must not be used after the row changes or goes away.
    qsizetype inicio = 0;
    for (int i = 0; i < c; ++i) {
        inicio = linha.indexOf(Separador, inicio);
        if (inicio < 0)
            return {};
        ++inicio;
    }
    const qsizetype fim = linha.indexOf(Separador, inicio);
    return QByteArrayView(linha).sliced(inicio, (fim < 0 ? linha.size() : fim) - inicio);
}

// A name of blanks is no name. Names begin with a letter, so the text is
// looked at only when the first byte is a blank or not plain ASCII.
bool sem_nome(QByteArrayView nome)
{
    if (nome.isEmpty())
        return true;
    const auto primeiro = static_cast<unsigned char>(nome.front());
    if (primeiro > ' ' && primeiro < 0x80)
        return false;
    // Decoding is needed for blanks outside ASCII: a no-break space takes two bytes, the first
    // above 0x80, and trimmed removes it.
    return QString::fromUtf8(nome).trimmed().isEmpty();
}

// The code of a row, as counted: a typed recipient's "0" counts too.
bool codigo_da_linha(const QByteArray &linha, qint64 *codigo)
{
    const QByteArrayView texto = coluna(linha, 3);
    if (texto.isEmpty())
        return false;
    bool ok = false;
    *codigo = texto.toLongLong(&ok);
    return ok;
}

// A client's row, from its name, code, mailing choice and the five
// columns of each address: the address mail goes to is shown, the client's
// code between its street and the rest of it, the other address last.
using CamposEndereco = std::array<QByteArrayView, 5>;
QByteArray linha_cliente(QByteArrayView nome, QByteArrayView codigo, const QVariant &mala, const CamposEndereco &um,
                         const CamposEndereco &dois)
{
    // The choice sees only whether each address has a street, plus the mailing choice; the other
    // columns do not matter.
    const bool primeiro = primeiro_endereco(!um[0].isEmpty(), !dois[0].isEmpty(), mala);
    const CamposEndereco &impresso = primeiro ? um : dois;
    const CamposEndereco &outro = primeiro ? dois : um;
    const QByteArrayView partes[ListaLivre::Colunas] = {{},          nome,        impresso[0], codigo,   impresso[1],
                                                        impresso[2], impresso[3], impresso[4], outro[0], outro[1],
                                                        outro[2],    outro[3],    outro[4]};
    // The exact size is one byte for each of the 12 separators plus all texts. The buffer starts
    // uninitialized, so the loop below must fill precisely this many bytes.
    qsizetype tamanho = ListaLivre::Colunas - 1;
    for (const QByteArrayView &p : partes)
        tamanho += p.size();
    QByteArray out(tamanho, Qt::Uninitialized);
    char *d = out.data();
    for (int c = 0; c < ListaLivre::Colunas; ++c) {
        if (c > 0)
            *d++ = Separador;
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!partes[c].isEmpty())
            std::memcpy(d, partes[c].data(), size_t(partes[c].size()));
        d += partes[c].size();
    }
    return out;
}

// Each line has the order of CamposEndereco: street, district, city, state, CEP. linha_cliente
// picks them by position, so the order must not change.
const char *const Enderecos[2][5] = {{"endereco", "bairro", "cidade", "estado", "cep"},
                                     {"oendereco", "obairro", "ocidade", "oestado", "ocep"}};

} // namespace

ListaLivre::ListaLivre()
{
    // The blank row is what lets vazia and acrescenta call last() without checking for an empty
    // list.
    m_linhas.append(empacota(vazia_()));
}

QStringList ListaLivre::linha(int i) const
{
    // An index out of range gives 13 empty texts here, while texto needs a valid row.
    QStringList out;
    out.reserve(Colunas);
    for (const QByteArray &t : m_linhas.value(i).split(Separador))
        out.append(QString::fromUtf8(t));
    while (out.size() < Colunas)
        out.append(QString());
    return out;
}

QString ListaLivre::texto(int i, int c) const
{
    return QString::fromUtf8(coluna(m_linhas[i], c));
}

bool ListaLivre::vazia() const
{
    return sem_nome(coluna(m_linhas.last(), 1));
}

int ListaLivre::total() const
{
    // Rows without a street are counted too, so this can be more than para_imprimir returns.
    return vazia() ? 0 : int(m_linhas.size());
}

bool ListaLivre::contem_cliente(const QString &codigo) const
{
    bool ok = false;
    // Codes are compared as numbers, so "007" finds client 7; a text that is no number is never
    // listed.
    const qint64 n = codigo.toLongLong(&ok);
    return ok && m_codigos.value(n) > 0;
}

void ListaLivre::conta(const QByteArray &linha, int delta)
{
    qint64 codigo = 0;
    if (!codigo_da_linha(linha, &codigo))
        return;
    // A code not there yet starts at 0. Once the count falls to 0 the entry is removed, because
    // inclui_clientes tests only whether the key exists.
    int &n = m_codigos[codigo];
    n += delta;
    if (n <= 0)
        m_codigos.remove(codigo);
}

// The row goes after the last, or takes the place of the empty last row.
// It is counted under its code, when it has one.
void ListaLivre::acrescenta(const QByteArray &linha, const qint64 *codigo)
{
    if (vazia()) {
        // The row about to be replaced has no name but may have a code; uncounted here, that
        // client can be added again.
        conta(m_linhas.last(), -1);
        m_linhas.last() = linha;
    } else {
        m_linhas.append(linha);
    }
    if (codigo)
        ++m_codigos[*codigo];
}

void ListaLivre::acrescenta(const QByteArray &linha)
{
    qint64 codigo = 0;
    // For callers that have only the packed row, the code is read back from column 3.
    acrescenta(linha, codigo_da_linha(linha, &codigo) ? &codigo : nullptr);
}

bool ListaLivre::inclui_cliente(const db::DataControl &d)
{
    const QString codigo = d.text(QStringLiteral("codigo"));
    if (contem_cliente(codigo))
        return false;
    // The views in enderecos point into these buffers, which must live until linha_cliente has
    // copied them into the row.
    QByteArray textos[2][5];
    CamposEndereco enderecos[2];
    for (int e = 0; e < 2; ++e) {
        for (int c = 0; c < 5; ++c) {
            textos[e][c] = d.text(QLatin1String(Enderecos[e][c])).toUtf8();
            enderecos[e][c] = textos[e][c];
        }
    }
    acrescenta(linha_cliente(d.text(QStringLiteral("Nome do Cliente")).toUtf8(), codigo.toUtf8(),
                             d.value(QStringLiteral("mala")), enderecos[0], enderecos[1]));
    return true;
}

void ListaLivre::inclui_clientes(const ClientesLidos &lidos)
{
    m_linhas.reserve(m_linhas.size() + lidos.linhas.size());
    m_codigos.reserve(m_codigos.size() + lidos.linhas.size());
    for (qsizetype i = 0; i < lidos.linhas.size(); ++i) {
        const std::optional<qint64> &codigo = lidos.codigos[i];
        // The counts grow as rows are added, so a code repeated within lidos is skipped the second
        // time. A row without a code is added unconditionally.
        if (codigo && m_codigos.contains(*codigo))
            continue;
        acrescenta(lidos.linhas[i], codigo ? &*codigo : nullptr);
    }
}

bool le_clientes(db::Connection &c, const QString &fonte, const QVariantList &valores, ClientesLidos *lidos,
                 QString *erro, const std::function<bool(qint64)> &progresso)
{
    // Read as a list reads (no read holds the file past a slice); texts come
    // as their bytes, as the list keeps them: none is converted.
    db::DataControl lista(c, nullptr);
    lista.setRecordSource(fonte, valores);
    int nome = -1;
    int codigo = -1;
    int mala = -1;
    int colunas[2][5] = {};
    // Kept outside the row callback because the address views point into it until the row is
    // packed.
    QByteArray numeros[2][5]; // a number stored in a text column, as text
    char numero[24];
    // Filled apart and moved to the caller only after a full read, so a failed or stopped one
    // leaves lidos as it was.
    ClientesLidos lido;
    const bool inteira = lista.readEveryRow(
        [&](const QByteArray &r) {
            // The columns are looked up when the first row arrives and then reused for the
            // following rows.
            if (nome < 0) {
                nome = lista.fieldIndex(QStringLiteral("Nome do Cliente"));
                codigo = lista.fieldIndex(QStringLiteral("codigo"));
                mala = lista.fieldIndex(QStringLiteral("mala"));
                for (int e = 0; e < 2; ++e) {
                    for (int k = 0; k < 5; ++k)
                        colunas[e][k] = lista.fieldIndex(QLatin1String(Enderecos[e][k]));
                }
            }
            CamposEndereco enderecos[2];
            for (int e = 0; e < 2; ++e) {
                for (int k = 0; k < 5; ++k) {
                    enderecos[e][k] = db::packedBytes(r, colunas[e][k]);
                    // A null view, unlike an empty one, means the column did not come as bytes:
                    // its value is turned into text, or left empty when it is null.
                    if (enderecos[e][k].isNull()) {
                        const QVariant v = db::packedValue(r, colunas[e][k]);
                        numeros[e][k] = v.isNull() ? QByteArray() : v.toString().toUtf8();
                        enderecos[e][k] = numeros[e][k];
                    }
                }
            }
            const QVariant chave = db::packedValue(r, codigo);
            // A 64-bit number takes at most 20 characters with its sign, so 24 are enough. A null
            // code is written as 0 here, but the row then gets an empty code.
            const auto fim = std::to_chars(numero, numero + sizeof numero, chave.toLongLong()).ptr;
            lido.linhas.append(linha_cliente(db::packedBytes(r, nome),
                                             chave.isNull() ? QByteArrayView() : QByteArrayView(numero, fim - numero),
                                             db::packedValue(r, mala), enderecos[0], enderecos[1]));
            lido.codigos.append(chave.isNull() ? std::nullopt : std::optional<qint64>(chave.toLongLong()));
            return true;
        },
        // Told between batches only: the keys are read on the list's own
        // connection, whose engine must not run the events a progress lets run.
        [&](qint64 feitos, qint64) { return feitos == 0 || !progresso || progresso(feitos); });
    if (!inteira) {
        *erro = lista.lastError();
        return false;
    }
    *lidos = std::move(lido);
    return true;
}

void ListaLivre::inclui_avulso(const Destinatario &d)
{
    // Columns 8 to 12 stay empty, so troca_endereco refuses such a row.
    acrescenta(empacota({QString(), d.nome, d.endereco, QStringLiteral("0"), d.bairro, d.cidade, d.estado, d.cep}));
}

void ListaLivre::exclui(int i)
{
    if (i < 0 || i >= m_linhas.size())
        return;
    // The code is read from the row itself, so this has to come before the row is emptied or
    // removed.
    conta(m_linhas[i], -1);
    if (m_linhas.size() == 1)
        m_linhas[0] = empacota(vazia_());
    else
        m_linhas.removeAt(i);
}

void ListaLivre::limpa()
{
    m_linhas = {empacota(vazia_())};
    // Left in place, the old counts would make cleared clients look already listed.
    m_codigos.clear();
}

bool ListaLivre::troca_endereco(int i)
{
    if (i < 0 || i >= m_linhas.size() || texto(i, 8).trimmed().isEmpty())
        return false;
    QStringList l = linha(i);
    // Column 3, the client code, stays where it is, so the counts need no change. A second call
    // swaps back, provided the street first printed was not blank.
    for (const auto &[a, b] : {std::pair{2, 8}, {4, 9}, {5, 10}, {6, 11}, {7, 12}})
        std::swap(l[a], l[b]);
    m_linhas[i] = empacota(l);
    return true;
}

QList<Destinatario> ListaLivre::para_imprimir() const
{
    QList<Destinatario> r;
    if (vazia())
        return r;
    for (int i = 0; i < m_linhas.size(); ++i) {
        const QStringList l = linha(i);
        // Column 3 is left out: the printed recipient carries name, street, district, city, state
        // and CEP, but no code.
        if (!l[2].trimmed().isEmpty())
            r.append({l[1], l[2], l[4], l[5], l[6], l[7]});
    }
    return r;
}

// The model only borrows the list, which must outlive it.
ModeloListaLivre::ModeloListaLivre(const ListaLivre *lista, QObject *parent)
    : QAbstractTableModel(parent)
    , m_lista(lista)
{
}

int ModeloListaLivre::rowCount(const QModelIndex &parent) const
{
    // A table has no children, so a valid parent gets 0 rows.
    return parent.isValid() ? 0 : m_lista->linhas();
}

int ModeloListaLivre::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ListaLivre::Colunas;
}

QVariant ModeloListaLivre::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // An empty CEP stored as its mask shows blank.
    return widgets::blankIfEmptyMask(m_lista->texto(index.row(), index.column()));
}

QVariant ModeloListaLivre::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole || o != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, o, role);
    static const char *const titulos[] = {"S", "Cliente", "Endereço"};
    // Columns from 3 on get an empty title instead of the section number the base class would
    // show.
    return section < 3 ? QVariant(QString::fromUtf8(titulos[section])) : QVariant(QString());
}

void ModeloListaLivre::mudou()
{
    // Rows are counted live, so the view must be told before it asks for one that no longer
    // exists. A reset also clears the view's selection and current row.
    beginResetModel();
    endResetModel();
}

} // namespace envelopes

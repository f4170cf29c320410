#include "lista_livre.h"

#include "platform/db/datacontrol.h"
#include "platform/widgets/maskedbox.h"
#include "selecao_envio.h"

namespace envelopes {

namespace {

constexpr char Separador = '\x1f';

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

// The code of a row, as counted: a typed recipient's "0" counts too.
bool codigo_da_linha(const QByteArray &linha, qint64 *codigo)
{
    qsizetype inicio = 0;
    for (int c = 0; c < 3; ++c) {
        inicio = linha.indexOf(Separador, inicio);
        if (inicio < 0)
            return false;
        ++inicio;
    }
    const qsizetype fim = linha.indexOf(Separador, inicio);
    const QByteArray texto = linha.mid(inicio, fim < 0 ? -1 : fim - inicio);
    if (texto.isEmpty())
        return false;
    bool ok = false;
    *codigo = texto.toLongLong(&ok);
    return ok;
}

} // namespace

ListaLivre::ListaLivre()
{
    m_linhas.append(empacota(vazia_()));
}

QStringList ListaLivre::linha(int i) const
{
    QStringList out;
    out.reserve(Colunas);
    for (const QByteArray &t : m_linhas.value(i).split(Separador))
        out.append(QString::fromUtf8(t));
    while (out.size() < Colunas)
        out.append(QString());
    return out;
}

QString ListaLivre::texto(int i, int coluna) const
{
    const QByteArray &l = m_linhas[i];
    qsizetype inicio = 0;
    for (int c = 0; c < coluna; ++c) {
        inicio = l.indexOf(Separador, inicio);
        if (inicio < 0)
            return {};
        ++inicio;
    }
    const qsizetype fim = l.indexOf(Separador, inicio);
    return QString::fromUtf8(l.mid(inicio, fim < 0 ? -1 : fim - inicio));
}

bool ListaLivre::vazia() const
{
    return texto(int(m_linhas.size()) - 1, 1).trimmed().isEmpty();
}

int ListaLivre::total() const
{
    return vazia() ? 0 : int(m_linhas.size());
}

bool ListaLivre::contem_cliente(const QString &codigo) const
{
    bool ok = false;
    const qint64 n = codigo.toLongLong(&ok);
    return ok && m_codigos.value(n) > 0;
}

void ListaLivre::conta(const QByteArray &linha, int delta)
{
    qint64 codigo = 0;
    if (!codigo_da_linha(linha, &codigo))
        return;
    int &n = m_codigos[codigo];
    n += delta;
    if (n <= 0)
        m_codigos.remove(codigo);
}

// The row goes after the last, or takes the place of the empty last row.
void ListaLivre::acrescenta(const QStringList &linha)
{
    const QByteArray l = empacota(linha);
    if (vazia()) {
        conta(m_linhas.last(), -1);
        m_linhas.last() = l;
    } else {
        m_linhas.append(l);
    }
    conta(l, 1);
}

bool ListaLivre::inclui_cliente(const db::DataControl &d)
{
    const QString codigo = d.text(QStringLiteral("codigo"));
    if (contem_cliente(codigo))
        return false;
    const Destinatario um = endereco_residencial(d);
    const Destinatario dois = Endereco_Comercial(d);
    const bool temUm = preenchido(d.value(QStringLiteral("endereco")));
    const bool temDois = preenchido(d.value(QStringLiteral("oendereco")));
    const bool primeiro = temUm && temDois ? d.value(QStringLiteral("mala")).toString() == QLatin1String("1") : temUm;
    const Destinatario &impresso = primeiro ? um : dois;
    const Destinatario &outro = primeiro ? dois : um;
    acrescenta({QString(), d.text(QStringLiteral("Nome do Cliente")), impresso.endereco, codigo, impresso.bairro,
                impresso.cidade, impresso.estado, impresso.cep, outro.endereco, outro.bairro, outro.cidade, outro.estado,
                outro.cep});
    return true;
}

void ListaLivre::inclui_avulso(const Destinatario &d)
{
    acrescenta({QString(), d.nome, d.endereco, QStringLiteral("0"), d.bairro, d.cidade, d.estado, d.cep});
}

void ListaLivre::exclui(int i)
{
    if (i < 0 || i >= m_linhas.size())
        return;
    conta(m_linhas[i], -1);
    if (m_linhas.size() == 1)
        m_linhas[0] = empacota(vazia_());
    else
        m_linhas.removeAt(i);
}

void ListaLivre::limpa()
{
    m_linhas = {empacota(vazia_())};
    m_codigos.clear();
}

bool ListaLivre::troca_endereco(int i)
{
    if (i < 0 || i >= m_linhas.size() || texto(i, 8).trimmed().isEmpty())
        return false;
    QStringList l = linha(i);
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
        if (!l[2].trimmed().isEmpty())
            r.append({l[1], l[2], l[4], l[5], l[6], l[7]});
    }
    return r;
}

ModeloListaLivre::ModeloListaLivre(const ListaLivre *lista, QObject *parent)
    : QAbstractTableModel(parent)
    , m_lista(lista)
{
}

int ModeloListaLivre::rowCount(const QModelIndex &parent) const
{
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
    return section < 3 ? QVariant(QString::fromUtf8(titulos[section])) : QVariant(QString());
}

void ModeloListaLivre::mudou()
{
    beginResetModel();
    endResetModel();
}

} // namespace envelopes

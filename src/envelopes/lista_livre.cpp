#include "lista_livre.h"

#include "platform/db/datacontrol.h"
#include "selecao_envio.h"

namespace envelopes {

namespace {

QStringList vazia_()
{
    return QStringList(ListaLivre::Colunas, QString());
}

} // namespace

ListaLivre::ListaLivre()
{
    m_linhas.append(vazia_());
}

bool ListaLivre::vazia() const
{
    return m_linhas.last()[1].trimmed().isEmpty();
}

int ListaLivre::total() const
{
    return vazia() ? 0 : int(m_linhas.size());
}

bool ListaLivre::contem_cliente(const QString &codigo) const
{
    return m_codigos.value(codigo) > 0;
}

void ListaLivre::conta(const QStringList &linha, int delta)
{
    if (!linha[3].isEmpty())
        m_codigos[linha[3]] += delta;
}

QStringList &ListaLivre::nova_linha()
{
    if (!vazia())
        m_linhas.append(vazia_());
    conta(m_linhas.last(), -1);
    m_linhas.last() = vazia_();
    return m_linhas.last();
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
    QStringList &l = nova_linha();
    l[1] = d.text(QStringLiteral("Nome do Cliente"));
    l[2] = impresso.endereco;
    l[3] = codigo;
    l[4] = impresso.bairro;
    l[5] = impresso.cidade;
    l[6] = impresso.estado;
    l[7] = impresso.cep;
    l[8] = outro.endereco;
    l[9] = outro.bairro;
    l[10] = outro.cidade;
    l[11] = outro.estado;
    l[12] = outro.cep;
    conta(l, 1);
    return true;
}

void ListaLivre::inclui_avulso(const Destinatario &d)
{
    QStringList &l = nova_linha();
    l[1] = d.nome;
    l[2] = d.endereco;
    l[3] = QStringLiteral("0");
    l[4] = d.bairro;
    l[5] = d.cidade;
    l[6] = d.estado;
    l[7] = d.cep;
    conta(l, 1);
}

void ListaLivre::exclui(int i)
{
    if (i < 0 || i >= m_linhas.size())
        return;
    conta(m_linhas[i], -1);
    if (m_linhas.size() == 1)
        m_linhas[0] = vazia_();
    else
        m_linhas.removeAt(i);
}

void ListaLivre::limpa()
{
    m_linhas = {vazia_()};
    m_codigos.clear();
}

bool ListaLivre::troca_endereco(int i)
{
    if (i < 0 || i >= m_linhas.size() || m_linhas[i][8].trimmed().isEmpty())
        return false;
    QStringList &l = m_linhas[i];
    for (const auto &[a, b] : {std::pair{2, 8}, {4, 9}, {5, 10}, {6, 11}, {7, 12}})
        std::swap(l[a], l[b]);
    return true;
}

QList<Destinatario> ListaLivre::para_imprimir() const
{
    QList<Destinatario> r;
    if (vazia())
        return r;
    for (const QStringList &l : m_linhas)
        if (!l[2].trimmed().isEmpty())
            r.append({l[1], l[2], l[4], l[5], l[6], l[7]});
    return r;
}

} // namespace envelopes

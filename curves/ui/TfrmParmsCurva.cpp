/*
 * A dialog that collects the criteria for an automatic curve fit as a tree of links: period, stage
 * and discharge bounds, required points, the curve's colour and its algorithm. Each link opens a
 * prompt and stores the result in its node's tDadosItem as an SQL condition, a description and
 * text. criterios() then walks every node and joins the conditions. Call preparar before showing.
 * The tree is rebuilt on each show unless manterCriterios was called, which keeps the earlier tree
 * once. Colour and algorithm defaults come from curva_default for the next section.
 */
#include "curves/ui/TfrmParmsCurva.h"

#include "app/Formato.h"
#include "app/ui/Comando.h"
#include "app/ui/Contexto.h"
#include "app/ui/Figuras.h"
#include "app/ui/Interacao.h"
#include "app/ui/TfrmDigitarData.h"
#include "app/ui/TfrmDigitarNumero.h"
#include "components/ArvoreFormatada.h"
#include "components/EditorData.h"
#include "components/EditorNumero.h"
#include "components/LarguraColunas.h"
#include "curves/AvisoAjuste.h"
#include "curves/CriteriosAjuste.h"
#include "curves/ui/TDigitarPontoObrigatorio.h"
#include "data/TDM.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace lumeno {

namespace {

// A gray placeholder for links that have no value yet.
const QString naoSelecionado = QStringLiteral("<FONT color=\"clGray\">(não selecionado)</FONT>");

QString link(const QString& href, const QString& conteudo) {
    return QStringLiteral("<U><A href=\"") + href + QStringLiteral("\">") + conteudo +
           QStringLiteral("</A></U>");
}

QString linkAzul(const QString& href, const QString& texto) {
    return link(href,
                QStringLiteral("<FONT color=\"clBlue\">") + texto + QStringLiteral("</FONT>"));
}

// The swatch uses the same colour for the text and its background, so the x's show as a solid bar.
QString linhaCor(std::uint32_t cor) {
    const QString c = corHtml(cor);
    return QStringLiteral("Cor da curva: ") +
           link(QStringLiteral("cor_curva"), QStringLiteral("<FONT bgcolor=\"#") + c +
                                                 QStringLiteral("\" color=\"#") + c +
                                                 QStringLiteral("\">  xxxx             </FONT>"));
}

const QString prefixoAlgoritmo = QStringLiteral("Algoritmo para cálculo da curva: ");

}  // namespace

TfrmParmsCurva::TfrmParmsCurva(Contexto& contexto, TDigitarPontoObrigatorio& pontoObrigatorio,
                               QWidget* pai)
    : QDialog(pai), contexto_(contexto), pontoObrigatorio_(pontoObrigatorio) {
    setWindowTitle(QStringLiteral("Critérios para ajuste automático"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    layout->setMenuBar(menu);
    mniMostrarSecao = menu->addAction(QStringLiteral("Mostrar seção"));
    trvCurva = new ArvoreFormatada(this);
    trvCurva->definirValores(QStringLiteral("algoritmo"),
                             {QStringLiteral("Potencial (Ostrel)"), QStringLiteral("Polinomial")});
    layout->addWidget(trvCurva);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    bo_ok = new QPushButton(QStringLiteral("       &Ok"), this);
    bo_ok->setDefault(true);
    bo_cancela = new QPushButton(QStringLiteral("  &Cancela"), this);
    botoes->addWidget(bo_ok);
    botoes->addWidget(bo_cancela);
    layout->addLayout(botoes);
    setFixedSize(470, 400);

    connect(trvCurva, &ArvoreFormatada::linkClicado, this,
            comando(contexto_.interacao,
                    [this](NoFormatado* no, const QString& href) { linkClicado(no, href); }));
    connect(
        trvCurva, &ArvoreFormatada::valorEscolhido, this,
        comando(contexto_.interacao, [this](NoFormatado* no, const QString&, const QString& novo,
                                            const QString&) { algoritmoEscolhido(no, novo); }));
    connect(mniMostrarSecao, &QAction::triggered, this, comando(contexto_.interacao, [this] {
                if (contexto_.mostrarSecao)
                    contexto_.mostrarSecao(this);
            }));
    connect(bo_ok, &QPushButton::clicked, this, comando(contexto_.interacao, [this] {
                if (!CorEscolhida) {
                    contexto_.interacao.mensagem(QStringLiteral("Selecione a cor da curva"),
                                                 QStringLiteral("Atenção!"));
                    return;
                }
                if (!AlgoritmoEscolhido) {
                    contexto_.interacao.mensagem(
                        QStringLiteral("Selecione o algoritmo para traçado da curva"),
                        QStringLiteral("Atenção!"));
                    return;
                }
                Confirmado = true;
                accept();
            }));
    connect(bo_cancela, &QPushButton::clicked, this, comando(contexto_.interacao, [this] {
                Confirmado = false;
                reject();
            }));
}

void TfrmParmsCurva::preparar(const QString& codigo, const QString& descricao, int proximaCurva,
                              double cotaMinMedicoes, std::optional<double> fundoSecao) {
    codigo_ = codigo;
    descricao_ = descricao;
    proximaCurva_ = proximaCurva;
    cotaMinMedicoes_ = cotaMinMedicoes;
    fundoSecao_ = fundoSecao;
}

void TfrmParmsCurva::manterCriterios() {
    // A one-shot flag that the next showEvent consumes.
    manterCriterios_ = true;
}

void TfrmParmsCurva::predefinirInicio(const QDate& data) {
    inicioPredefinido_ = data;
}

void TfrmParmsCurva::showEvent(QShowEvent* e) {
    if (manterCriterios_) {
        // The tree and earlier choices stay; only Confirmado is reset.
        manterCriterios_ = false;
        Confirmado = false;
    } else {
        carregarAoMostrar(contexto_.interacao, *this, [this] { montarArvore(); });
    }
    QDialog::showEvent(e);
}

void TfrmParmsCurva::montarArvore() {
    trvCurva->clear();
    NoFormatado* raiz = trvCurva->adicionarRaiz(QStringLiteral("Estação ") + codigo_ +
                                                QLatin1Char(' ') + descricao_);
    const struct {
        const char* grupo;
        const char* inicio;
        const char* fim;
    } grupos[] = {{"Período", "periodo_inicio", "periodo_fim"},
                  {"Cotas", "cota_inicio", "cota_fim"},
                  {"Vazões", "vazao_inicio", "vazao_fim"}};
    NoFormatado* inicioPeriodo = nullptr;
    for (const auto& g : grupos) {
        NoFormatado* grupo = trvCurva->adicionarFilho(raiz, QString::fromUtf8(g.grupo));
        // Each group gets two nodes, a "de" start and an "a" end, linked to the group's own hrefs.
        for (const auto& [prefixo, href] : {std::pair{"de ", g.inicio}, std::pair{"a ", g.fim}}) {
            NoFormatado* no = trvCurva->adicionarFilho(
                grupo, QLatin1String(prefixo) + link(QLatin1String(href), naoSelecionado));
            // Criterion nodes start with an empty condition, so criterios() skips them until a
            // value is set.
            no->definirRegistro(tDadosItem{tDadosItem::Criterio, {}, {}, 0, {}});
            // The first node created is the period start, where a predefined date goes.
            if (!inicioPeriodo)
                inicioPeriodo = no;
        }
    }
    // A predefined start date is applied to one build only and then cleared.
    if (inicioPredefinido_.isValid()) {
        definirData(inicioPeriodo, true, QStringLiteral("periodo_inicio"), inicioPredefinido_);
        inicioPredefinido_ = QDate();
    }
    // This node gets no record. escolherPonto treats that as a request to add a new point beneath
    // it.
    trvCurva->adicionarFilho(
        raiz,
        QStringLiteral(
            "<U><A href=\"ponto_obr\"><FONT color=\"clBlack\">Ponto obrigatório</FONT></A></U>"));

    // Defaults of the next curve.
    auto padrao = contexto_.dm.novaConsulta();
    padrao->SQL << QStringLiteral("select cor, algoritmo,parm from curva_default")
                << QStringLiteral("where trecho = ") + QString::number(proximaCurva_);
    padrao->abrir();
    NoFormatado* cor;
    NoFormatado* algoritmo;
    if (!padrao->vazio()) {
        // The colour is read as a real number and cast to an unsigned 32-bit value.
        const auto valorCor =
            static_cast<std::uint32_t>(padrao->campo(QStringLiteral("cor")).comoReal());
        Algoritmo = padrao->campo(QStringLiteral("algoritmo")).comoInteiro();
        Parametro = padrao->campo(QStringLiteral("parm")).comoInteiro();
        cor = trvCurva->adicionarFilho(raiz, linhaCor(valorCor));
        cor->definirRegistro(tDadosItem{tDadosItem::Cor, {}, {}, valorCor, corHtml(valorCor)});
        // Algorithm code 1 is the power law with h0 in cm as Parametro. Any other code shows a
        // polynomial with Parametro as its degree, matching the codes algoritmoEscolhido writes (2
        // for polynomial).
        const QString texto =
            Algoritmo == 1 ? textoPotencial(QStringLiteral("Potencial (Ostrel)"), Parametro)
                           : QStringLiteral("Polinomial, grau ") + QString::number(Parametro);
        algoritmo = trvCurva->adicionarFilho(
            raiz, prefixoAlgoritmo + linkAzul(QStringLiteral("algoritmo"), texto));
        // Defaults that were found count as a chosen colour and algorithm, so Ok goes through
        // without further picks.
        CorEscolhida = AlgoritmoEscolhido = Confirmado = true;
    } else {
        CorEscolhida = AlgoritmoEscolhido = Confirmado = false;
        Algoritmo = 0;
        Parametro = 0;
        cor = trvCurva->adicionarFilho(raiz, QStringLiteral("Cor da curva: ") +
                                                 link(QStringLiteral("cor_curva"), naoSelecionado));
        cor->definirRegistro(tDadosItem{tDadosItem::Cor, {}, {}, 0, {}});
        algoritmo = trvCurva->adicionarFilho(
            raiz, prefixoAlgoritmo + link(QStringLiteral("algoritmo"), naoSelecionado));
    }
    // The algorithm node gets an empty criterion record, so criterios() reads it without adding a
    // condition.
    algoritmo->definirRegistro(tDadosItem{tDadosItem::Criterio, {}, {}, 0, {}});
    trvCurva->expandAll();
    trvCurva->selecionar(raiz);
    mostrarLinhasInteiras();
}

void TfrmParmsCurva::mostrarLinhasInteiras() {
    // The width is the widest row plus the frame on both sides plus a vertical scroll bar, so no
    // row is cut.
    const int barra = trvCurva->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, trvCurva);
    const int linhas = static_cast<const QAbstractItemView*>(trvCurva)->sizeHintForColumn(0);
    alargarJanela(this, trvCurva, linhas + 2 * trvCurva->frameWidth() + barra);
}

void TfrmParmsCurva::linkClicado(NoFormatado* no, const QString& href) {
    // The "ponto_obr" prefix matches both the header node and each point node that escolherPonto
    // adds.
    if (href == QLatin1String("periodo_inicio") || href == QLatin1String("periodo_fim"))
        escolherData(no, href == QLatin1String("periodo_inicio"), href);
    else if (href == QLatin1String("cota_inicio") || href == QLatin1String("cota_fim"))
        escolherValor(no, true, href == QLatin1String("cota_inicio"), href);
    else if (href == QLatin1String("vazao_inicio") || href == QLatin1String("vazao_fim"))
        escolherValor(no, false, href == QLatin1String("vazao_inicio"), href);
    else if (href.startsWith(QLatin1String("ponto_obr")))
        escolherPonto(no);
    else if (href == QLatin1String("cor_curva"))
        escolherCor(no);
}

void TfrmParmsCurva::escolherData(NoFormatado* no, bool inicio, const QString& href) {
    tDadosItem* item = no->registro<tDadosItem>();
    TfrmDigitarData& prompt = *contexto_.frmDigitarData;
    QDate inicial = QDate::currentDate();
    // The stored text is parsed back so the prompt opens at the current date; otherwise it opens
    // at today.
    if (item && !item->Texto.isEmpty())
        inicial = lerData(item->Texto);
    prompt.edtData->setDate(inicial);
    contexto_.interacao.executar(prompt);
    // A node without a record is left unchanged even after a confirmed prompt.
    if (!prompt.Confirmado || !item)
        return;
    definirData(no, inicio, href, prompt.edtData->date());
}

void TfrmParmsCurva::definirData(NoFormatado* no, bool inicio, const QString& href,
                                 const QDate& data) {
    tDadosItem* item = no->registro<tDadosItem>();
    // criterioPeriodo builds the SQL condition and its description for this bound.
    const Criterio c = criterioPeriodo(inicio, data);
    item->Condicao = c.condicao;
    item->Descricao = c.descricao;
    item->Texto = dataTexto(data);
    const QString prefixo = inicio ? QStringLiteral("a partir de ") : QStringLiteral("até  ");
    no->definirLegenda(prefixo + linkAzul(href, item->Texto));
    trvCurva->viewport()->update();
}

void TfrmParmsCurva::escolherValor(NoFormatado* no, bool cota, bool inicio, const QString& href) {
    tDadosItem* item = no->registro<tDadosItem>();
    TfrmDigitarNumero& prompt = *contexto_.frmDigitarNumero;
    // The prompt opens at the stored typed value, or 0 when nothing was set.
    const double inicial = item && !item->Texto.isEmpty() ? lerReal(item->Texto) : 0;
    prompt.preparar(cota ? QStringLiteral("Cota (cm)") : QStringLiteral("Vazão (m³/s)"), 2,
                    inicial);
    contexto_.interacao.executar(prompt);
    if (!prompt.Confirmado || !item)
        return;
    const double valor = prompt.valor();
    const Criterio c = cota ? criterioCota(inicio, valor) : criterioVazao(inicio, valor);
    item->Condicao = c.condicao;
    item->Descricao = c.descricao;
    // Texto keeps the prompt's text as typed, while the legend shows the value through
    // numeroTexto.
    item->Texto = prompt.edtNumero->text();
    QString prefixo;
    if (cota)
        prefixo = inicio ? QStringLiteral("iniciando na cota ") : QStringLiteral("até a cota ");
    else
        prefixo = inicio ? QStringLiteral("iniciando na vazão ") : QStringLiteral("até a vazão ");
    no->definirLegenda(prefixo + linkAzul(href, numeroTexto(valor)));
    trvCurva->viewport()->update();
}

void TfrmParmsCurva::escolherPonto(NoFormatado* no) {
    tDadosItem* item = no->registro<tDadosItem>();
    // The header node has no record: confirming adds a new child point under it. A point node
    // edits itself.
    const bool linhaDosPontos = !item;
    pontoObrigatorio_.preparar(linhaDosPontos ? PontoObrigatorio{}
                                              : desempacotarPonto(item->Texto));
    contexto_.interacao.executar(pontoObrigatorio_);
    if (!pontoObrigatorio_.Confirmado)
        return;
    NoFormatado* alvo = no;
    if (linhaDosPontos) {
        alvo = trvCurva->adicionarFilho(
            no, linkAzul(QStringLiteral("ponto_obr"), QStringLiteral("ponto obrigatório novo")));
        alvo->definirRegistro(tDadosItem{tDadosItem::Obrigatorio, {}, {}, 0, {}});
        no->setExpanded(true);
    }
    const PontoObrigatorio p = pontoObrigatorio_.ponto();
    // The point is stored packed into Texto, and criterios() unpacks it.
    alvo->registro<tDadosItem>()->Texto = empacotarPonto(p);
    alvo->definirLegenda(linkAzul(QStringLiteral("ponto_obr"), descreverPonto(p)));
    trvCurva->viewport()->update();
}

void TfrmParmsCurva::definirLinhaCor(NoFormatado* no, std::uint32_t cor) {
    tDadosItem* item = no->registro<tDadosItem>();
    item->Valor = cor;
    // A non-empty Texto makes escolherCor open at this colour instead of black.
    item->Texto = corHex(cor);
    item->Tipo = tDadosItem::Cor;
    no->definirLegenda(linhaCor(cor));
    CorEscolhida = true;
    trvCurva->viewport()->update();
}

void TfrmParmsCurva::escolherCor(NoFormatado* no) {
    const tDadosItem* item = no->registro<tDadosItem>();
    if (!item)
        return;
    const QColor inicial = item->Texto.isEmpty() ? QColor(Qt::black) : corQt(item->Valor);
    if (const auto cor = contexto_.interacao.escolherCor(inicial))
        definirLinhaCor(no, corWindows(*cor));
}

void TfrmParmsCurva::algoritmoEscolhido(NoFormatado* no, const QString& novo) {
    TfrmDigitarNumero& prompt = *contexto_.frmDigitarNumero;
    Interacao& interacao = contexto_.interacao;
    if (novo == QLatin1String("Polinomial")) {
        // The degree is asked with 0 decimals, starting at the current Parametro.
        prompt.preparar(QStringLiteral("Grau do polinômio"), 0, Parametro);
        interacao.executar(prompt);
        if (!prompt.Confirmado)
            return;
        const double grau = prompt.valor();
        // Limits apply to the typed value before rounding: 2.6 passes and becomes degree 3, while
        // 0.6 and 8.4 are refused.
        if (grau < 1 || grau > 8) {
            interacao.mensagem(QStringLiteral("Grau do polinômio deve estar entre 1 e 8"),
                               QStringLiteral("Atenção"));
            return;
        }
        Parametro = static_cast<int>(std::lround(grau));
        Algoritmo = 2;
        no->definirLegenda(prefixoAlgoritmo + linkAzul(QStringLiteral("algoritmo"),
                                                       QStringLiteral("polinomial, grau ") +
                                                           QString::number(Parametro)));
    } else {
        // A station with a cross-section starts every search at the section's lowest point,
        // whatever the value typed: the prompt shows that point and says so.
        if (fundoSecao_)
            prompt.preparar(QStringLiteral("H0 inicial (cm)"), 0, *fundoSecao_,
                            avisoInicioNaSecao(*fundoSecao_));
        else
            prompt.preparar(QStringLiteral("H0 inicial (cm)"), 0, Parametro);
        interacao.executar(prompt);
        if (!prompt.Confirmado)
            return;
        const double h0 = prompt.valor();
        // Both are in centimetres: with a lowest stage of 120, an h0 of 120 is refused and 119.4
        // is stored as 119.
        if (h0 >= cotaMinMedicoes_) {
            interacao.mensagem(
                QStringLiteral("Valor de h0 deve ser inferior à menor cota da estação!"),
                QStringLiteral("Erro"));
            return;
        }
        Parametro = static_cast<int>(std::lround(h0));
        Algoritmo = 1;
        no->definirLegenda(
            prefixoAlgoritmo +
            linkAzul(QStringLiteral("algoritmo"),
                     textoPotencial(QStringLiteral("potencial (Ostrel)"), Parametro)));
    }
    // Cancelling or refusing returns early above, so the node, Algoritmo and this flag keep their
    // earlier state.
    AlgoritmoEscolhido = true;
    mostrarLinhasInteiras();
    trvCurva->viewport()->update();
}

QString TfrmParmsCurva::textoPotencial(const QString& prefixo, int parametro) const {
    // With a section, the text shows the section's bottom instead of the stored parameter.
    if (fundoSecao_)
        return prefixo + QStringLiteral(", h0 inicial no fundo da seção: ") +
               numeroTexto(*fundoSecao_) + QStringLiteral(" cm");
    return prefixo + QStringLiteral(", h0=") + QString::number(parametro) + QStringLiteral(" cm");
}

CriteriosDaCurva TfrmParmsCurva::criterios() const {
    CriteriosDaCurva r;
    // Nodes are read in tree order. Each non-empty condition is wrapped in parentheses and joined
    // to the rest with " and ", so two set bounds give "(a) and (b)". Descriptions follow in the
    // same order.
    for (NoFormatado* no : trvCurva->nos()) {
        const tDadosItem* item = no->registro<tDadosItem>();
        if (!item)
            continue;
        if (!item->Condicao.isEmpty()) {
            if (!r.condicoes.isEmpty())
                r.condicoes << QStringLiteral(" and ");
            r.condicoes << QLatin1Char('(') + item->Condicao + QLatin1Char(')');
            r.descricoes << item->Descricao;
        }
        // The colour comes from the Cor node's Valor. Required points are taken only from nodes
        // whose Texto holds a packed point.
        if (item->Tipo == tDadosItem::Cor)
            r.cor = item->Valor;
        if (item->Tipo == tDadosItem::Obrigatorio && !item->Texto.isEmpty())
            r.pontos.push_back(desempacotarPonto(item->Texto));
    }
    return r;
}

}  // namespace lumeno

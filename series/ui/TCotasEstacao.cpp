/*
 * A dialog that lists a station's stage record for one consistency level and draws it as a
 * hydrograph. Abrir fills the level combo and calls cboNivelChange, which reads the level into
 * cotas_ and derives the per-day list dias_ from it. Both go to ModeloCotasDias as pointers, to
 * the summary label, and to a one-chart PainelHidrograma. The model keeps pointers to these two
 * members, so they are replaced only just before a new definir. A double click on a row sends the
 * chart to that day's month, and the chart's mouse text looks the day up in dias_.
 */
#include "series/ui/TCotasEstacao.h"

#include "app/Formato.h"
#include "app/ui/Comando.h"
#include "app/ui/Contexto.h"
#include "app/ui/Interacao.h"
#include "components/LarguraColunas.h"
#include "data/TDM.h"
#include "series/ui/PainelHidrograma.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

namespace lumeno {

namespace {

// Stage in cm, formatted with the pattern "0.##".
QString cm(double v) {
    return formatar(v, QStringLiteral("0.##"));
}

// Seconds since midnight shown as a time, with seconds only when it is not a whole minute: 25200
// gives 07:00, and 25230 gives 07:00:30.
QString hora(qint32 segundo) {
    return QTime::fromMSecsSinceStartOfDay(segundo * 1000)
        .toString(segundo % 60 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

}  // namespace

// The days with a stage: date, readings, the day's stage, the stored mean, the status.
class ModeloCotasDias : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Maps each day to its readings and stored mean with two forward-only cursors, which requires
    // leituras, medias and dias all to be sorted by dia. For example, reading days 5,5,6,8 against
    // days 5,6,7,8 give (first 0, count 2), (2,1), (3,0) and (3,1).
    void definir(const CotasNivel* cotas, const std::vector<CotaDia>* dias) {
        beginResetModel();
        cotas_ = cotas;
        dias_ = dias;
        linhas_.clear();
        if (cotas && dias) {
            linhas_.reserve(dias->size());
            size_t l = 0, m = 0;
            for (const CotaDia& d : *dias) {
                Linha x;
                // Skips readings on days that come before this one, including days that have
                // readings but no entry in dias.
                while (l < cotas->leituras.size() && cotas->leituras[l].dia < d.dia)
                    ++l;
                x.primeira = l;
                while (l < cotas->leituras.size() && cotas->leituras[l].dia == d.dia)
                    ++l;
                x.leituras = l - x.primeira;
                while (m < cotas->medias.size() && cotas->medias[m].dia < d.dia)
                    ++m;
                // Index of this day's stored mean, or -1 when the level has none for that day.
                x.media = m < cotas->medias.size() && cotas->medias[m].dia == d.dia ? int(m) : -1;
                linhas_.push_back(x);
            }
        }
        endResetModel();
    }

    int rowCount(const QModelIndex& pai = QModelIndex()) const override {
        // The table is flat: only the invisible root has rows.
        return pai.isValid() ? 0 : static_cast<int>(linhas_.size());
    }
    int columnCount(const QModelIndex& pai = QModelIndex()) const override {
        return pai.isValid() ? 0 : 5;
    }

    QVariant headerData(int secao, Qt::Orientation o, int papel) const override {
        if (papel != Qt::DisplayRole || o != Qt::Horizontal)
            return QAbstractTableModel::headerData(secao, o, papel);
        static const char* const titulos[] = {"Data", "Leituras (hora cota)", "Cota do dia (cm)",
                                              "Média gravada (cm)", "Status"};
        // secao indexes the five titles directly, matching columnCount.
        return QString::fromUtf8(titulos[secao]);
    }

    QVariant data(const QModelIndex& i, int papel) const override {
        if (!i.isValid() || size_t(i.row()) >= linhas_.size())
            return QVariant();
        const Linha& x = linhas_[size_t(i.row())];
        // Rows of linhas_ and dias_ correspond one to one, as definir builds them.
        const CotaDia& d = (*dias_)[size_t(i.row())];
        // The stage columns are right-aligned and the text columns left-aligned.
        if (papel == Qt::TextAlignmentRole)
            return i.column() == 2 || i.column() == 3 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                      : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        // The tooltip on column 2 tells, from the day's reading count, where the day's stage came
        // from.
        if (papel == Qt::ToolTipRole && i.column() == 2)
            return d.leituras > 0 ? QStringLiteral("Média das %1 leituras do dia, sem arredondar")
                                        .arg(d.leituras)
                                  : QStringLiteral("Média diária gravada (o dia não tem leituras)");
        if (papel != Qt::DisplayRole)
            return QVariant();
        switch (i.column()) {
            case 0:
                return dataTexto(QDate::fromJulianDay(d.dia));
            case 1:
                return leituras(x);
            case 2:
                return cm(d.cota);
            case 3:
                // Empty when the day has no stored mean.
                return x.media < 0 ? QString() : cm(cotas_->medias[size_t(x.media)].cota);
            default:
                return textoStatusCota(d.status);
        }
    }

private:
    struct Linha {
        // Index of the day's first reading in cotas_->leituras.
        size_t primeira = 0;
        // Number of consecutive readings on that day; 0 leaves column 1 blank.
        size_t leituras = 0;
        // Index into cotas_->medias, or -1 when there is none.
        int media = -1;
    };

    // "07:00 219; 17:00 200", or the count and range of a day read many times.
    QString leituras(const Linha& x) const {
        if (x.leituras == 0)
            return QString();
        const auto* l = cotas_->leituras.data() + x.primeira;
        // Up to four readings are listed one by one; more are summarised as a count with the
        // lowest and highest stage.
        if (x.leituras <= 4) {
            QStringList t;
            for (size_t k = 0; k < x.leituras; ++k)
                t << hora(l[k].segundo) + QLatin1Char(' ') + cm(l[k].cota);
            return t.join(QStringLiteral("; "));
        }
        double menor = l[0].cota, maior = l[0].cota;
        for (size_t k = 1; k < x.leituras; ++k) {
            menor = std::min(menor, l[k].cota);
            maior = std::max(maior, l[k].cota);
        }
        return QStringLiteral("%1 leituras, de %2 a %3 cm")
            .arg(x.leituras)
            .arg(cm(menor), cm(maior));
    }

    // Not owned; definir sets both pointers to the dialog's members.
    const CotasNivel* cotas_ = nullptr;
    const std::vector<CotaDia>* dias_ = nullptr;
    std::vector<Linha> linhas_;
};

TCotasEstacao::TCotasEstacao(Contexto& contexto, QWidget* pai) : QDialog(pai), contexto_(contexto) {
    setWindowTitle(QStringLiteral("Cotas da estação"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    lblEstacao = new QLabel(this);
    QFont negrito = lblEstacao->font();
    negrito.setBold(true);
    lblEstacao->setFont(negrito);
    layout->addWidget(lblEstacao);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Nível de consistência:"), this));
    cboNivel = new QComboBox(this);
    cboNivel->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    linha->addWidget(cboNivel);
    lblResumo = new QLabel(this);
    linha->addWidget(lblResumo, 1);
    layout->addLayout(linha);

    auto* divisao = new QSplitter(Qt::Vertical, this);
    grdDias = new QTableView(divisao);
    // The model's parent is the view, so it is destroyed along with the view.
    modelo_ = new ModeloCotasDias(grdDias);
    grdDias->setModel(modelo_);
    grdDias->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDias->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are just a little taller than one line of text.
    grdDias->verticalHeader()->setDefaultSectionSize(grdDias->fontMetrics().height() + 6);
    grdDias->verticalHeader()->hide();
    grdDias->horizontalHeader()->setStretchLastSection(true);
    Hidrograma = new PainelHidrograma({QStringLiteral("Cota (cm)")}, divisao);
    divisao->addWidget(grdDias);
    divisao->addWidget(Hidrograma);
    // The table takes 2 parts of the height and the chart 3.
    divisao->setStretchFactor(0, 2);
    divisao->setStretchFactor(1, 3);
    layout->addWidget(divisao, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    bo_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(bo_fechar);
    layout->addLayout(botoes);
    resize(960, 680);

    Interacao& interacao = contexto_.interacao;
    // Choosing a level goes through comando with the context's Interacao rather than calling
    // cboNivelChange directly.
    connect(cboNivel, qOverload<int>(&QComboBox::activated), this,
            comando(interacao, [this] { cboNivelChange(); }));
    // Passes the row of the clicked cell; MostrarDia ignores rows outside dias_.
    connect(grdDias, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { MostrarDia(i.row()); });
    connect(bo_fechar, &QPushButton::clicked, this, &QDialog::reject);
    Hidrograma->descrever = [this](double x) {
        // A binary search for the day under the mouse, which relies on dias_ being sorted by dia;
        // a day missing from the list is reported as having no stage.
        const qint32 d = diaDeSegundos(x);
        const auto it = std::lower_bound(dias_.begin(), dias_.end(), d,
                                         [](const CotaDia& c, qint32 v) { return c.dia < v; });
        const QString data = dataTexto(QDate::fromJulianDay(d));
        if (it == dias_.end() || it->dia != d)
            return data + QStringLiteral(": sem cota");
        // The parenthesis tells whether the stage is a mean of readings or the stored daily mean.
        return data + QStringLiteral(": cota do dia %1 cm").arg(cm(it->cota)) +
               (it->leituras > 0 ? QStringLiteral(" (%1 leituras)").arg(it->leituras)
                                 : QStringLiteral(" (média gravada)"));
    };
}

TCotasEstacao::~TCotasEstacao() = default;

void TCotasEstacao::Abrir(int idEstacao) {
    // Kept for cboNivelChange, which reads the chosen level of this station.
    estacao_ = idEstacao;
    const std::vector<ResumoCotasNivel> niveis =
        RegistroCotas(contexto_.dm.conexao()).resumo(idEstacao);
    // The name comes from the current row of qu_estacao1, not from a lookup by idEstacao.
    const Consulta& estacoes = contexto_.dm.qu_estacao1;
    const QString nome = estacoes.campo(QStringLiteral("Codigo")).comoTexto() + QLatin1Char(' ') +
                         estacoes.campo(QStringLiteral("Descricao")).comoTexto();
    // A station with no level of stages gets only a message, and the dialog is not shown.
    if (niveis.empty()) {
        contexto_.interacao.mensagem(
            QStringLiteral("A estação %1 não tem cotas. Importe-as pelo menu Arquivo › Importar "
                           "dados › Cotas.")
                .arg(nome),
            QStringLiteral("Atenção"));
        return;
    }
    setWindowTitle(QStringLiteral("Cotas da estação ") + nome);
    lblEstacao->setText(QStringLiteral("Estação ") + nome);
    cboNivel->clear();
    // Each item's data is its level number, which cboNivelChange reads back.
    for (const ResumoCotasNivel& n : niveis)
        cboNivel->addItem(QStringLiteral("%1: %2 dias, %3 leituras, de %4 a %5")
                              .arg(nomeNivel(n.nivel))
                              .arg(n.dias)
                              .arg(n.leituras)
                              .arg(n.inicio.toString(QStringLiteral("MM/yyyy")),
                                   n.fim.toString(QStringLiteral("MM/yyyy"))),
                          n.nivel);
    // The consolidated data when there is any.
    cboNivel->setCurrentIndex(cboNivel->count() - 1);
    // Fills the dialog for the selected level before it is shown.
    cboNivelChange();
    contexto_.interacao.executar(*this);
}

void TCotasEstacao::cboNivelChange() {
    // Uses the data of the current item, not its index.
    const int nivel = cboNivel->currentData().toInt();
    cotas_ = RegistroCotas(contexto_.dm.conexao()).ler(estacao_, nivel);
    // dias_ is derived from the new cotas_, and both go to the model together.
    dias_ = CotasDiarias(cotas_);
    modelo_->definir(&cotas_, &dias_);
    // Column widths follow the new contents.
    ajustarColunas(grdDias);
    int estimados = 0, duvidosos = 0;
    for (const CotaDia& d : dias_) {
        // A day can count as both estimated and doubtful.
        estimados += (d.marcas & MarcaDia::Estimado) != 0;
        duvidosos += (d.marcas & MarcaDia::Duvidoso) != 0;
    }
    lblResumo->setText(QStringLiteral("%1 dias com cota, de %2 a %3; estimados: %4; duvidosos: %5.")
                           .arg(dias_.size())
                           .arg(dataTexto(cotas_.inicio()), dataTexto(cotas_.fim()))
                           .arg(estimados)
                           .arg(duvidosos));
    // A single line on chart 0. mostrarTudo must follow so that the span and height fit the new
    // data.
    Hidrograma->definir(0, {{HidrogramaCotas(cotas_), QColor(0, 90, 160)}});
    Hidrograma->mostrarTudo();
}

void TCotasEstacao::MostrarDia(int linha) {
    if (linha < 0 || size_t(linha) >= dias_.size())
        return;
    const QDate d = QDate::fromJulianDay(dias_[size_t(linha)].dia);
    // Covers the whole calendar month of the day: 15/03/2020 shows from 01/03/2020 to 01/04/2020,
    // each at second 0.
    const QDate inicio(d.year(), d.month(), 1);
    Hidrograma->mostrarPeriodo(segundosEpoca(qint32(inicio.toJulianDay()), 0),
                               segundosEpoca(qint32(inicio.addMonths(1).toJulianDay()), 0));
}

}  // namespace lumeno

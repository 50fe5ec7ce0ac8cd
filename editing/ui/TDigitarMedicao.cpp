/*
 * Runs the measurement entry dialog over the shared tb_medida table. showEvent opens the table and
 * either appends a record for the station (insert) or locates the record with IdMedida and puts it
 * into edit; carregarCampos then copies the record's fields into the six boxes. Each box's
 * textChanged sets its flag in digitados, and "&Ok" is enabled only once all six flags are set.
 * bo_okClick converts and checks the typed values before writing and posting them. done and
 * closeEvent both cancel the pending record and close the table.
 */
#include "editing/ui/TDigitarMedicao.h"

#include "app/ErroLumeno.h"
#include "app/ui/Comando.h"
#include "app/ui/Contexto.h"
#include "app/ui/Interacao.h"
#include "components/EditorData.h"
#include "components/EditorNumero.h"
#include "data/TDM.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace lumeno {

TDigitarMedicao::TDigitarMedicao(Contexto& contexto, QWidget* pai)
    : QDialog(pai), contexto_(contexto) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    // Builds a number box with the given count of decimal places: 0 for the number and elevation,
    // 2 for discharge, area and velocity.
    auto caixa = [this](int casas) {
        auto* e = new EditorNumero(this);
        e->definirCasas(casas);
        return e;
    };
    edtNumero = caixa(0);
    edtData = new EditorData(this);
    edtCota = caixa(0);
    edtVazao = caixa(2);
    edtArea = caixa(2);
    edtVelocidade = caixa(2);
    campos->addRow(QStringLiteral("Número"), edtNumero);
    campos->addRow(QStringLiteral("Data"), edtData);
    campos->addRow(QStringLiteral("Cota (cm)"), edtCota);
    campos->addRow(QStringLiteral("Vazão (m³/s)"), edtVazao);
    campos->addRow(QStringLiteral("Área (m²)"), edtArea);
    campos->addRow(QStringLiteral("Velocidade (m/s)"), edtVelocidade);
    layout->addLayout(campos);
    bo_ok = new QPushButton(QStringLiteral("&Ok"), this);
    bo_ok->setDefault(true);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bo_ok);
    layout->addLayout(botoes);
    setFixedSize(280, 250);

    // Same order as digitados, so index i in the loop below is the flag of caixas[i]. EditorData
    // converts to QLineEdit* for this array.
    const std::array<QLineEdit*, 6> caixas{edtNumero, edtData, edtCota,
                                           edtVazao,  edtArea, edtVelocidade};
    for (size_t i = 0; i < caixas.size(); ++i) {
        // i is captured by value, so each connection keeps its own index.
        connect(caixas[i], &QLineEdit::textChanged, this, comando(contexto_.interacao, [this, i] {
                    // Text set while carregarCampos fills the boxes is skipped, so only the user's
                    // edits mark a box as typed.
                    if (carregando_)
                        return;
                    digitados[i] = true;
                    // Ok becomes usable once each of the six boxes has changed at least once. A
                    // box that is emptied again stays marked.
                    bo_ok->setEnabled(
                        std::all_of(digitados.begin(), digitados.end(), [](bool b) { return b; }));
                }));
    }
    connect(bo_ok, &QPushButton::clicked, this,
            comando(contexto_.interacao, [this] { bo_okClick(); }));
}

// Appends a new pending record to tb_medida and ties it to Estacao. The measured fields stay unset
// until bo_okClick writes them.
void TDigitarMedicao::anexarRegistro() {
    Tabela& medida = contexto_.dm.tb_medida;
    medida.anexar();
    medida.definirValor(QStringLiteral("Estacao"), Estacao);
    // A measurement typed here is a real one: every fit selects ponto_obrigatorio = 0.
    medida.definirValor(QStringLiteral("Ponto_obrigatorio"), 0);
}

// Flags are cleared and Ok is disabled before carregarCampos fills the boxes from the new record.
void TDigitarMedicao::iniciarRegistro() {
    anexarRegistro();
    setWindowTitle(QStringLiteral("Inserir medição"));
    digitados.fill(false);
    bo_ok->setEnabled(false);
    carregarCampos();
}

// Copies the current record of tb_medida into the boxes. A null number field empties its box
// instead of showing zero. carregando_ is raised for the whole copy, so the textChanged handlers
// ignore it.
void TDigitarMedicao::carregarCampos() {
    carregando_ = true;
    Tabela& m = contexto_.dm.tb_medida;
    auto mostrar = [&](EditorNumero* e, const char* campo) {
        const Campo c = m.campo(QLatin1String(campo));
        if (c.nulo())
            e->clear();
        else
            e->definirValor(c.comoReal());
    };
    mostrar(edtNumero, "Numero");
    // The date goes in as the field's text, with no separate case for null.
    edtData->setText(m.campo(QStringLiteral("Data")).comoTexto());
    mostrar(edtCota, "Cota");
    mostrar(edtVazao, "Vazao");
    mostrar(edtArea, "Area");
    mostrar(edtVelocidade, "Velocidade");
    carregando_ = false;
}

void TDigitarMedicao::showEvent(QShowEvent* e) {
    // The number can be typed only when inserting. In edit mode it keeps its stored value.
    edtNumero->setEnabled(Inserindo);
    carregarAoMostrar(contexto_.interacao, *this, [this] {
        Tabela& medida = contexto_.dm.tb_medida;
        medida.abrir();
        if (Inserindo) {
            iniciarRegistro();
        } else {
            // If no record has this IdMedida, the load stops with this error and the boxes are not
            // filled.
            if (!medida.localizar(QStringLiteral("Id_medida"), IdMedida))
                throw ErroLumeno(QStringLiteral("A medição não existe mais."));
            medida.editar();
            setWindowTitle(QStringLiteral("Editar medição"));
            carregarCampos();
            // An existing record counts as fully typed, so Ok is usable at once.
            digitados.fill(true);
            bo_ok->setEnabled(true);
        }
    });
    // Focus then goes to the number when inserting, or to the date when editing, because the
    // number box is disabled in that mode.
    QDialog::showEvent(e);
    (Inserindo ? static_cast<QWidget*>(edtNumero) : edtData)->setFocus();
}

void TDigitarMedicao::bo_okClick() {
    Tabela& m = contexto_.dm.tb_medida;
    // Values are taken over first: a bad one is refused and the record stays pending.
    QVariant numero, data, cota, vazao, area, velocidade;
    // Each conversion may throw ErroConversao. The first failure shows its message and leaves both
    // the record and the boxes as they were.
    try {
        numero = edtNumero->valorCampo();
        // An empty date box becomes a null QVariant instead of going through dataConferida.
        data = edtData->vazio() ? QVariant() : QVariant(edtData->dataConferida());
        cota = edtCota->valorCampo();
        vazao = edtVazao->valorCampo();
        area = edtArea->valorCampo();
        velocidade = edtVelocidade->valorCampo();
    } catch (const ErroConversao& e) {
        contexto_.interacao.mensagem(e.mensagem(), QStringLiteral("Erro"));
        return;
    }
    const std::pair<const QVariant*, QString> naoNegativos[] = {
        {&vazao, QStringLiteral("A vazão")},
        {&area, QStringLiteral("A área")},
        {&velocidade, QStringLiteral("A velocidade")}};
    // Null values pass this check; only a non-null value below zero is refused. For example, a
    // discharge of -0.5 stops here with the discharge message and nothing is written.
    for (const auto& [valor, nome] : naoNegativos) {
        if (!valor->isNull() && valor->toDouble() < 0) {
            contexto_.interacao.mensagem(nome + QStringLiteral(" não pode ser negativa."),
                                         QStringLiteral("Erro"));
            return;
        }
    }
    m.definirValor(QStringLiteral("Numero"), numero);
    m.definirValor(QStringLiteral("Data"), data);
    m.definirValor(QStringLiteral("Cota"), cota);
    m.definirValor(QStringLiteral("Vazao"), vazao);
    m.definirValor(QStringLiteral("Area"), area);
    m.definirValor(QStringLiteral("Velocidade"), velocidade);
    try {
        // Only ErroViolacaoChave is handled here. Any other exception from postar leaves this
        // method with the boxes unchanged.
        m.postar();
    } catch (const ErroViolacaoChave& e) {
        // The table discarded the pending record; a new one takes its place and the
        // dialog stays open with what was typed, so that only the number needs changing.
        contexto_.interacao.mensagem(e.mensagem(), e.titulo());
        if (Inserindo) {
            anexarRegistro();
            edtNumero->setFocus();
            edtNumero->selectAll();
        } else {
            // In edit mode the same record is put back into edit, so the next Ok can post it
            // again.
            m.editar();
        }
        return;
    }
    // After a stored insert the dialog stays open on a new record with all flags cleared, ready
    // for the next measurement.
    if (Inserindo) {
        iniciarRegistro();
        edtNumero->setFocus();
    } else {
        accept();
    }
}

// Closing with the window button discards the pending record and closes the table, as done does.
void TDigitarMedicao::closeEvent(QCloseEvent* e) {
    Tabela& m = contexto_.dm.tb_medida;
    m.cancelar();
    m.fechar();
    QDialog::closeEvent(e);
}

void TDigitarMedicao::done(int resultado) {
    Tabela& m = contexto_.dm.tb_medida;
    m.cancelar();
    m.fechar();
    QDialog::done(resultado);
}

}  // namespace lumeno

/*
 * Starts the program. It fixes the locale and builds the application, then the stores of database
 * locations, configuration, recent folders and window geometries, the data module and the main
 * window, and wires them together. Every object lives on main's stack and so outlasts the event
 * loop that uses it.
 */
#include "app/Configuracao.h"
#include "app/Formato.h"
#include "app/JanelasLembradas.h"
#include "app/PastasRecentes.h"
#include "app/ui/AplicacaoLumeno.h"
#include "app/ui/InteracaoWidgets.h"
#include "app/ui/TInicial.h"
#include "data/LocalizacoesBanco.h"
#include "data/TDM.h"

int main(int argc, char** argv) {
    lumeno::fixarLocale();
    lumeno::AplicacaoLumeno app(argc, argv);
    // A missing Qt translation only warns; the program carries on with untranslated standard
    // dialogs.
    if (!app.carregarTraducaoQt())
        qWarning(
            "Lumeno: tradução %s do Qt não encontrada (pacote qt6-translations-l10n); "
            "os diálogos padrão aparecem em inglês",
            qPrintable(lumeno::AplicacaoLumeno::traducaoQt));

    lumeno::LocalizacoesBanco localizacoes(lumeno::LocalizacoesBanco::arquivoPadrao());
    lumeno::Configuracao configuracao(lumeno::Configuracao::arquivoIniPadrao());
    lumeno::PastasRecentes pastas(lumeno::PastasRecentes::arquivoPadrao());
    lumeno::InteracaoWidgets interacao;
    interacao.definirPastas(&pastas);
    lumeno::TDM dm(localizacoes);
    lumeno::JanelasLembradas janelas(lumeno::JanelasLembradas::arquivoPadrao());
    lumeno::TInicial inicial(interacao, dm, localizacoes, configuracao);
    // The geometry store is handed over only after the main window is built, so anything reading
    // contexto().janelas during TInicial's constructor sees null.
    inicial.contexto().janelas = &janelas;
    // Boxes and pickers fall back to this window as parent when no window is active.
    interacao.definirPai(&inicial);
    app.definirInteracao(&interacao);

    inicial.showMaximized();
    return app.exec();
}

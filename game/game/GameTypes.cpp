/*
 * Fills the engine's type registry with the names under which components, their fields, methods
 * and enums can be found as text. RegisterGameTypes runs four helpers on one shared registry. In
 * each entry Component opens a type and the chained calls add to that type, so the same field name
 * can occur under several components. The compiler checks the member pointers but not the quoted
 * names: renaming a C++ member breaks the build here, while a misspelt string still compiles.
 */
#include "game/GameTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "game/AudioControll.h"
#include "game/BackKeyNavigation.h"
#include "game/ComparePosition.h"
#include "game/ControllFinal.h"
#include "game/CoverParent.h"
#include "game/DrawingLayout.h"
#include "game/FitAround.h"
#include "game/GameButtonAction.h"
#include "game/InstructionsController.h"
#include "game/MainBaseState.h"
#include "game/MainController.h"
#include "game/MainGameController.h"
#include "game/MainGameState.h"
#include "game/MainInicialState.h"
#include "game/MainSelecaoState.h"
#include "game/MusicFocusPause.h"
#include "game/OverlayInstrucoesState.h"
#include "game/OverlayNoneState.h"
#include "game/PecaControll.h"
#include "game/PecaInstru.h"
#include "game/PecasController.h"
#include "game/PlaceHighlight.h"
#include "game/RoundArrangement.h"
#include "game/ScreenArrangement.h"
#include "game/SelectDinoButtonAction.h"
#include "game/SelectDraw.h"

namespace dino {

namespace {

// Like the other helpers this one is local to the file, so an entry added here reaches the
// registry only through RegisterGameTypes.
void RegisterRound(engine::TypeRegistry& r) {
  r.Component<ScreenArrangement>("ScreenArrangement")
      .Field("scaler", &ScreenArrangement::scaler)
      .Field("landscapeReference", &ScreenArrangement::landscapeReference)
      .Field("portraitReference", &ScreenArrangement::portraitReference)
      .Field("rects", &ScreenArrangement::rects)
      .Field("landscapeBoxes", &ScreenArrangement::landscapeBoxes)
      .Field("portraitBoxes", &ScreenArrangement::portraitBoxes);
  // No Base is named, so scaler and the two reference fields are listed again although
  // ScreenArrangement has fields of the same names. A change to one entry does not reach the
  // other.
  r.Component<RoundArrangement>("RoundArrangement")
      .Field("scaler", &RoundArrangement::scaler)
      .Field("landscapeReference", &RoundArrangement::landscapeReference)
      .Field("portraitReference", &RoundArrangement::portraitReference)
      .Field("board", &RoundArrangement::board)
      .Field("boardCard", &RoundArrangement::boardCard)
      .Field("boardLandscape", &RoundArrangement::boardLandscape)
      .Field("boardPortrait", &RoundArrangement::boardPortrait)
      .Field("boardLandscapeScale", &RoundArrangement::boardLandscapeScale)
      .Field("boardPortraitScale", &RoundArrangement::boardPortraitScale)
      .Field("landscapeHomes", &RoundArrangement::landscapeHomes)
      .Field("portraitHomes", &RoundArrangement::portraitHomes)
      .Field("game", &RoundArrangement::game);
  // Base names MainBaseState before RegisterMainScreens has registered it, so a derived type
  // already comes ahead of its base in the order of calls. Note the spelling audiocrontroll here
  // and audiocontroll under PecaControll: each string matches its own member, so changing one side
  // alone parts the name from the member.
  r.Component<MainGameState>("MainGameState")
      .Base<MainBaseState>()
      .Field("pecas", &MainGameState::pecas)
      .Field("pecasFinais", &MainGameState::pecasFinais)
      .Field("floatingMenu", &MainGameState::floatingMenu)
      .Field("timerPopup", &MainGameState::timerPopup)
      .Field("timerText", &MainGameState::timerText)
      .Field("desenhofinal", &MainGameState::desenhofinal)
      .Field("Parabens", &MainGameState::Parabens)
      .Field("ShowPopupDelay", &MainGameState::ShowPopupDelay)
      .Field("posicaoAleatoria", &MainGameState::posicaoAleatoria)
      .Field("imagemFundo", &MainGameState::imagemFundo)
      .Field("controllFinal", &MainGameState::controllFinal)
      .Field("audiocrontroll", &MainGameState::audiocrontroll)
      .Field("drawingLayout", &MainGameState::drawingLayout)
      .Field("panelDim", &MainGameState::panelDim)
      .Field("celebrate", &MainGameState::celebrate)
      .Field("finishedMoment", &MainGameState::finishedMoment)
      .Method("RestartGame", &MainGameState::RestartGame)
      .Method("TestaFinal", &MainGameState::TestaFinal)
      .Method("UpdatePecas", &MainGameState::UpdatePecas)
      .Method("StartGame", &MainGameState::StartGame);
  // pecasFinais is also a field of MainGameState. The two belong to different classes, and setting
  // one leaves the other as it was.
  r.Component<ControllFinal>("ControllFinal")
      .Field("pecasFinais", &ControllFinal::pecasFinais)
      .Field("numerosFinais", &ControllFinal::numerosFinais)
      .Field("valorMin", &ControllFinal::valorMin)
      .Field("valorMax", &ControllFinal::valorMax)
      .Field("numeroSorteado", &ControllFinal::numeroSorteado)
      .Field("numerosJaSorteados", &ControllFinal::numerosJaSorteados)
      .Field("numeros", &ControllFinal::numeros)
      .Method("gerarNumerosAleatorios", &ControllFinal::gerarNumerosAleatorios)
      .Method("ResetGame", &ControllFinal::ResetGame);
  // Fields and methods here differ only in the case of their first letter, such as somError and
  // SomError, so the case of these strings carries meaning.
  r.Component<AudioControll>("AudioControll")
      .Field("source", &AudioControll::source)
      .Field("somError", &AudioControll::somError)
      .Field("somAcerto", &AudioControll::somAcerto)
      .Field("somParabens", &AudioControll::somParabens)
      .Method("SomError", &AudioControll::SomError)
      .Method("SomAcerto", &AudioControll::SomAcerto)
      .Method("SomParabens", &AudioControll::SomParabens);
  // Registered by name alone: the type can be looked up, but the entry offers no field to set and
  // no method to call.
  r.Component<MainGameController>("MainGameController");
  // Parabens and desenhofinal stand under MainGameState too, so a scene that uses both components
  // has two separate pairs to fill in.
  r.Component<PecasController>("PecasController")
      .Field("Parabens", &PecasController::Parabens)
      .Field("desenhofinal", &PecasController::desenhofinal)
      .Field("timerDesenhofinal", &PecasController::timerDesenhofinal)
      .Method("TestFinish", &PecasController::TestFinish);
  r.Component<DrawingLayout>("DrawingLayout")
      .Field("board", &DrawingLayout::board)
      .Field("outline", &DrawingLayout::outline)
      .Field("pieceMinSize", &DrawingLayout::pieceMinSize)
      .Field("pieceMaxSize", &DrawingLayout::pieceMaxSize)
      .Field("markersOnPlaces", &DrawingLayout::markersOnPlaces)
      .Field("markersAbovePlaces", &DrawingLayout::markersAbovePlaces)
      .Field("defaultDesenho", &DrawingLayout::defaultDesenho)
      .Field("layoutFile", &DrawingLayout::layoutFile)
      .Field("filled", &DrawingLayout::filled)
      .Field("glows", &DrawingLayout::glows)
      .Field("finished", &DrawingLayout::finished);
  r.Component<CoverParent>("CoverParent");
  // These are the six public members of FitAround. Its private members hold the designed size and
  // the scale to give back, which are worked out while running, so they have no entry. A field
  // left unset keeps the header's default, such as a margin of 20 and a maxFill of 0.98.
  r.Component<FitAround>("FitAround")
      .Field("content", &FitAround::content)
      .Field("shrink", &FitAround::shrink)
      .Field("bodyMin", &FitAround::bodyMin)
      .Field("bodyMax", &FitAround::bodyMax)
      .Field("margin", &FitAround::margin)
      .Field("maxFill", &FitAround::maxFill);
  r.Component<BackKeyNavigation>("BackKeyNavigation");
  // Each value is registered on its own: nothing in this entry holds minAlpha below maxAlpha or
  // bounds the two durations.
  r.Component<PlaceHighlight>("PlaceHighlight")
      .Field("glow", &PlaceHighlight::glow)
      .Field("marker", &PlaceHighlight::marker)
      .Field("pulseSeconds", &PlaceHighlight::pulseSeconds)
      .Field("minAlpha", &PlaceHighlight::minAlpha)
      .Field("maxAlpha", &PlaceHighlight::maxAlpha)
      .Field("breatheSeconds", &PlaceHighlight::breatheSeconds);
  r.Component<MusicFocusPause>("MusicFocusPause").Field("source", &MusicFocusPause::source);
}

void RegisterPieces(engine::TypeRegistry& r) {
  // The names keep the exact case of the members, which is mixed here: Posicao begins with a
  // capital while posIni does not.
  r.Component<PecaControll>("PecaControll")
      .Field("estaNoLugar", &PecaControll::estaNoLugar)
      .Field("posIni", &PecaControll::posIni)
      .Field("estasegurando", &PecaControll::estasegurando)
      .Field("timerColor", &PecaControll::timerColor)
      .Field("audiocontroll", &PecaControll::audiocontroll)
      .Field("pecaFinal", &PecaControll::pecaFinal)
      .Field("maingame", &PecaControll::maingame)
      .Field("Posicao", &PecaControll::Posicao)
      .Field("timer", &PecaControll::timer)
      .Field("testeFinal", &PecaControll::testeFinal)
      .Field("setarFinal", &PecaControll::setarFinal);
  r.Component<ComparePosition>("ComparePosition").Field("position", &ComparePosition::position);
}

void RegisterMainScreens(engine::TypeRegistry& r) {
  // The method list is for callers that go by name. C++ code needs no entry: GrownUpGate calls
  // ToggleGrownUps directly, and that method is not listed.
  r.Component<MainController>("MainController")
      .Field("instrucoes", &MainController::instrucoes)
      .Field("floatingMenu", &MainController::floatingMenu)
      .Field("floatingMenuRestartButton", &MainController::floatingMenuRestartButton)
      .Field("overlayStates", &MainController::overlayStates)
      .Field("desenhoIndex", &MainController::desenhoIndex)
      .Method("ShowInicial", &MainController::ShowInicial)
      .Method("ShowSelecao", &MainController::ShowSelecao)
      .Method("ShowGame", &MainController::ShowGame)
      .Method("ToggleInstrucoes", &MainController::ToggleInstrucoes)
      .Method("ToggleRestartButton", &MainController::ToggleRestartButton);
  // The screens form two branches. MainBaseState derives from BaseCanvasState and is in turn the
  // base of the Inicial, Selecao and game states, while the two overlay states derive from
  // BaseCanvasState directly.
  r.Component<MainBaseState>("MainBaseState").Base<BaseCanvasState>();
  r.Component<MainInicialState>("MainInicialState").Base<MainBaseState>();
  r.Component<MainSelecaoState>("MainSelecaoState").Base<MainBaseState>();
  r.Component<OverlayNoneState>("OverlayNoneState").Base<BaseCanvasState>();
  r.Component<OverlayInstrucoesState>("OverlayInstrucoesState").Base<BaseCanvasState>();

  using MA = MainButtonAction::Actions;
  // The owner's name is part of the enum's name because two nested enums are both called Actions;
  // without the prefix they would share one name. The table pairs words with enumerators, so a new
  // action has no name until it gets a line here.
  r.Enum<MA>("MainButtonAction.Actions", {{"ShowInicial", MA::ShowInicial},
                                          {"ShowSelecao", MA::ShowSelecao},
                                          {"ShowGame", MA::ShowGame},
                                          {"ShowInstrucoes", MA::ShowInstrucoes},
                                          {"HideInstrucoes", MA::HideInstrucoes}});
  using GA = GameButtonAction::Actions;
  // Print is listed although GameButtonAction::Execute ignores it, so data that names it still
  // finds a value.
  r.Enum<GA>("GameButtonAction.Actions", {{"Restart", GA::Restart}, {"Print", GA::Print}});
  r.Component<MainButtonAction>("MainButtonAction")
      .Base<ButtonAction>()
      .Field("action", &MainButtonAction::action);
  // Only the field this class adds is listed. The action field belongs to MainButtonAction, which
  // in turn names ButtonAction as its base, a chain of three types.
  r.Component<SelectDinoButtonAction>("SelectDinoButtonAction")
      .Base<MainButtonAction>()
      .Field("desenhoIndex", &SelectDinoButtonAction::desenhoIndex);
  // Derives from ButtonAction directly, not from MainButtonAction, so its action field is a
  // separate one with the values of GameButtonAction.Actions.
  r.Component<GameButtonAction>("GameButtonAction")
      .Base<ButtonAction>()
      .Field("game", &GameButtonAction::game)
      .Field("action", &GameButtonAction::action);
}

void RegisterInstructions(engine::TypeRegistry& r) {
  // Each method is given as a plain member pointer, so adding an overload of ShowStep, NextStep or
  // PrevStep can make the pointer ambiguous here.
  r.Component<InstructionsController>("InstructionsController")
      .Field("buttonPrev", &InstructionsController::buttonPrev)
      .Field("buttonNext", &InstructionsController::buttonNext)
      .Method("ShowStep", &InstructionsController::ShowStep)
      .Method("NextStep", &InstructionsController::NextStep)
      .Method("PrevStep", &InstructionsController::PrevStep);
  r.Component<PecaInstru>("PecaInstru").Field("images", &PecaInstru::images);
  // desenhoIndex is a field of MainController and SelectDinoButtonAction as well; the three are
  // independent values. The method's registered name is Drawning, spelled as in the class, and
  // callers by name have to use that spelling.
  r.Component<SelectDraw>("SelectDraw")
      .Field("draw", &SelectDraw::draw)
      .Field("desenhoIndex", &SelectDraw::desenhoIndex)
      .Method("Drawning", &SelectDraw::Drawning);
}

}  // namespace

// The one way into the helpers above: a new helper has no effect until it is called here with the
// same registry.
void RegisterGameTypes(engine::TypeRegistry& registry) {
  RegisterRound(registry);
  RegisterPieces(registry);
  RegisterMainScreens(registry);
  RegisterInstructions(registry);
}

}  // namespace dino

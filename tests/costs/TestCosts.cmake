# The longest tests, with their seconds under the address sanitizer (the slowest
# build that runs them), measured on a 2-core machine. A GoogleTest program's
# tests are CTest tests a suite each (cmake/TestSuites.cmake), so a cost here is
# a suite's. A test that a build does not have is passed over.
set_tests_properties(Solver RoutePlanner PROPERTIES COST 60)
set_tests_properties(ShortestRoute PROPERTIES COST 40)
set_tests_properties(GameEndTest command.generate ManualTest PROPERTIES COST 20)
set_tests_properties(FieldFolders FindingsPanelTest Undo RecordsFaceTest GeneratorFaceTest ChooserTest
  PROPERTIES COST 12)
set_tests_properties(Differential PauseTest FastTickDifferential PhaseStepperDifferential FieldRedraws command.solve
  LiveSearchRunner SolverFaceTest LiveSearch PROPERTIES COST 8)
# The real window's and the desktop's, in their normal build.
set_tests_properties(window.monkey PROPERTIES COST 90)
set_tests_properties(sound.quick-close window.stroke-undo-game PROPERTIES COST 17)
set_tests_properties(desktop.package.build desktop.install.mime desktop.package PROPERTIES COST 14)
set_tests_properties(window.pause window.pause-other-program window.retry-plays-again PROPERTIES COST 10)

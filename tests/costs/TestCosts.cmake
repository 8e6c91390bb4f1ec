# The longest tests, with their seconds under the address sanitizer (the slowest
# build that runs them), measured on a 2-core machine. A test that a build does
# not have is passed over.
set_tests_properties(ShortestRoute.IsTheFirstTickAtWhichAnyMoveWins PROPERTIES COST 60)
set_tests_properties(
  FieldRedraws.DrawingAgainWhereTheFieldSaysGivesTheSamePixelsAsDrawingEverything
  PROPERTIES COST 39)
set_tests_properties(FastTickDifferential.GivesWhatTheRealGameGives PROPERTIES COST 14)
set_tests_properties(PhaseStepperDifferential.StepsEveryPhaseAsTheRealGames
  Solver.GivesTheSameAnswerAndRouteEveryTime Grades/GeneratedFields.AreWonPlayAtTheirGradeAndDiffer/keskitaso
  PROPERTIES COST 10)
set_tests_properties(widgets.partial-paint-at-2 widgets.partial-paint-at-1.5 PROPERTIES COST 30)
set_tests_properties(command.generate PROPERTIES COST 25)
set_tests_properties(Undo.KeepsTheNewestLoadsWithinItsByteBudget PROPERTIES COST 15)
set_tests_properties(PartialPaintTest.EveryHandlerLeavesTheSamePixelsAsAFullRepaint PROPERTIES COST 13)
set_tests_properties(GeneratorFaceTest.CtrlGLoadsTheFieldOfTheNextSeedAsOneStep PROPERTIES COST 11)
set_tests_properties(command.solve Differential.RandomFieldsAndRandomPlayMatchTheReference PROPERTIES COST 7)
set_tests_properties(Differential.LongGamesMatchTheReference PROPERTIES COST 5)
set_tests_properties(GradeMeasureTest.AgreesWithTheLibrarysIndex GeneratorFaceTest.TheWindowGoesOnWhileAFieldIsMade
  PROPERTIES COST 4)
# The real window's and the desktop's, in their normal build.
set_tests_properties(window.monkey PROPERTIES COST 90)
set_tests_properties(sound.quick-close window.stroke-undo-game PROPERTIES COST 17)
set_tests_properties(desktop.package.build desktop.install.mime desktop.package PROPERTIES COST 14)
set_tests_properties(window.pause window.pause-other-program window.retry-plays-again PROPERTIES COST 10)

# Precompiled headers: Qt's and GoogleTest's headers are most of what a file of
# the window or of the tests costs to compile, so each target that uses them
# parses them once, not once per file. The lists hold only headers that the
# target's own links provide, and only those that many of its files include.
#
#   kiemurala_precompile(TARGET LEVEL [GTEST] [QTEST])
#
# LEVEL is the highest Qt module the target links: none, core, gui or widgets.
# GTEST adds GoogleTest's header, QTEST Qt Test's.

set(KIEMURALA_PCH_STANDARD <algorithm> <array> <cstdint> <functional> <map> <memory> <optional> <set>
  <string> <string_view> <utility> <vector>)
set(KIEMURALA_PCH_CORE <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QList>
  <QObject> <QPointer> <QString> <QStringList> <QTemporaryDir> <QTimer> <QUrl>)
set(KIEMURALA_PCH_GUI <QColor> <QGuiApplication> <QImage> <QPainter> <QPixmap>)
set(KIEMURALA_PCH_WIDGETS <QApplication> <QKeyEvent> <QLabel> <QLineEdit> <QMessageBox> <QPushButton>
  <QWidget>)

option(KIEMURALA_PRECOMPILED_HEADERS "Precompile Qt's and GoogleTest's headers" ON)

function(kiemurala_precompile target level)
  if(NOT KIEMURALA_PRECOMPILED_HEADERS)
    return()
  endif()
  # A target compiled in unity batches parses the headers once a batch anyway:
  # there a precompiled header costs more to make than it saves.
  get_target_property(unity ${target} UNITY_BUILD)
  if(unity)
    return()
  endif()
  set(headers ${KIEMURALA_PCH_STANDARD})
  if(level STREQUAL "core" OR level STREQUAL "gui" OR level STREQUAL "widgets")
    list(APPEND headers ${KIEMURALA_PCH_CORE})
  endif()
  if(level STREQUAL "gui" OR level STREQUAL "widgets")
    list(APPEND headers ${KIEMURALA_PCH_GUI})
  endif()
  if(level STREQUAL "widgets")
    list(APPEND headers ${KIEMURALA_PCH_WIDGETS})
  endif()
  if("GTEST" IN_LIST ARGN)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  if("QTEST" IN_LIST ARGN)
    list(APPEND headers <QTest>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

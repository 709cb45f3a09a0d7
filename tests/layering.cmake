# The layers may include only the layers below them: a stray include of a
# higher layer's header fails this test even where it would still compile
# (every target sees the project root). Run with -DROOT=<source dir>.
#
# Each folder below is a layer; a file belongs to the deepest one that holds
# it. What a layer may include is a list of path prefixes.
set(layers
  convert frames/checksum frames/modbus frames/fields
  analysis analysis/checksum analysis/modbus analysis/fields analysis/value_search
  textview/engine textview)
set(allowed_convert "convert/")
# The frame engines: checksums use nothing of ours; Modbus frames use the
# checksums and the conversion routines; field layouts use the conversion
# routines.
set(allowed_frames_checksum "frames/checksum/")
set(allowed_frames_modbus "convert/|frames/checksum/|frames/modbus/")
set(allowed_frames_fields "convert/|frames/fields/")
# The window's logic and what the companions share (analysis/ itself) use no
# companion's own logic; each companion's folder uses its own and the shared.
set(analysis_shared "convert/|frames/|analysis/[a-z_]+\\.h$")
set(allowed_analysis "${analysis_shared}")
set(allowed_analysis_checksum "${analysis_shared}|analysis/checksum/")
set(allowed_analysis_modbus "${analysis_shared}|analysis/modbus/")
# 字段表's frames may be the responses of Modbus 帧.
set(allowed_analysis_fields "${analysis_shared}|analysis/fields/|analysis/modbus/")
set(allowed_analysis_value_search "${analysis_shared}|analysis/value_search/")
set(allowed_textview_engine "convert/|analysis/|textview/engine/")
set(allowed_textview "convert/|analysis/|textview/")
set(failures "")
foreach(layer IN LISTS layers)
  string(REPLACE "/" "_" key "${layer}")
  file(GLOB_RECURSE sources "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    # A file of a deeper layer is checked as that layer's.
    set(deeper FALSE)
    foreach(other IN LISTS layers)
      if(other MATCHES "^${layer}/" AND shown MATCHES "^${other}/")
        set(deeper TRUE)
      endif()
    endforeach()
    if(deeper)
      continue()
    endif()
    file(STRINGS "${source}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
      set(header "${CMAKE_MATCH_1}")
      # A header beside the source, without a folder, is the layer's own.
      if(header MATCHES "/" AND NOT header MATCHES "^(${allowed_${key}})")
        string(APPEND failures "  ${shown}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Includes of a higher layer:\n${failures}")
endif()

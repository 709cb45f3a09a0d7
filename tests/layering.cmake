# The layers may include only the layers below them: a stray include of a
# higher layer's header fails this test even where it would still compile
# (every target sees the project root). Run with -DROOT=<source dir>.
set(allowed_convert "convert")
# The frame engines: checksums use nothing of ours; Modbus frames use the
# checksums and the conversion routines; field layouts use the conversion
# routines.
set(allowed_frames_checksum "frames/checksum")
set(allowed_frames_modbus "convert|frames/checksum|frames/modbus")
set(allowed_frames_fields "convert|frames/fields")
set(allowed_analysis "convert|frames|analysis")
set(allowed_textview_engine "convert|analysis|textview/engine")
set(allowed_textview "convert|analysis|textview")
set(failures "")
foreach(layer convert frames/checksum frames/modbus frames/fields analysis textview/engine textview)
  string(REPLACE "/" "_" key "${layer}")
  file(GLOB_RECURSE sources "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
      set(header "${CMAKE_MATCH_1}")
      # A header beside the source, without a folder, is the layer's own.
      if(header MATCHES "/" AND NOT header MATCHES "^(${allowed_${key}})/")
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        string(APPEND failures "  ${shown}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Includes of a higher layer:\n${failures}")
endif()

# The sample configuration that an install and the packages carry: the sample board's
# RANKORA.CFG with the BACK1.BIN that its BinFile bulletins lay their lists over, made at build
# time by the sample-board tool (target sample_config). The tool must be able to run here:
# natively, or through the emulator of a cross build; otherwise sample_files stays empty.
set(sample_files)
if(NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR)
  set(sample ${PROJECT_BINARY_DIR}/sample-config)
  set(sample_files ${sample}/RANKORA.CFG ${sample}/BACK1.BIN)
  add_custom_command(OUTPUT ${sample_files}
    COMMAND rankora-sampleboard ${sample} > ${sample}.log
    DEPENDS rankora-sampleboard
    COMMENT "Making the sample configuration")
  add_custom_target(sample_config ALL DEPENDS ${sample_files})
  add_dependencies(installable sample_config)
endif()

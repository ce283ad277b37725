// Making the tree, step by step; the options decide what is read and
// deleted before it.
#include "immunity/immunize.h"

#include "fileio/file_layer.h"
#include "immunity/immunity_names.h"

namespace {

const char IMMUNITY_DIRECTORY[] = "/" IMMUNE_AUTORUN_NAME;
// Inside the immunity directory; the closing slash lets the directory take
// the reserved device name.
const char INNER_DIRECTORY[] = "/" IMMUNE_INNER_NAME "/";

FileResult WritePage(const FileLayer& files, const std::string& path, ImmunizeStep* step) {
  *step = IS_OPENING_PAGE;
  FileHandle page;
  FileResult cause = files.openTextOutput(path, &page);
  if (cause != FE_OK) return cause;
  *step = IS_WRITING_PAGE;
  for (const char* line : PAGE_LINES) {
    cause = files.writeLine(page, line);
    if (cause != FE_OK) {
      files.closeFile(page);  // what was written stays; the first failure is the one told
      return cause;
    }
  }
  return files.closeFile(page);
}

// Con and the page inside root/autorunName; Autorun.inf itself first when
// makeAutorun. *step is where it stopped.
FileResult MakeTree(const std::string& root, const std::string& autorunName, bool makeAutorun,
                   ImmunizeStep* step) {
  const FileLayer& files = ActiveFileLayer();
  std::string autorun = root + "/" + autorunName;
  FileResult cause;
  *step = IS_MAKING_AUTORUN;
  if (makeAutorun && (cause = files.makeDirectory(autorun)) != FE_OK) return cause;
  *step = IS_MAKING_INNER;
  std::string inner = autorun + INNER_DIRECTORY;
  if ((cause = files.makeDirectory(inner)) != FE_OK) return cause;
  return WritePage(files, inner + IMMUNE_PAGE_NAME, step);
}

ImmunizeOutcome Outcome(ImmunizeResult result) {
  return ImmunizeOutcome{result, RootReading{}, false, false, FE_OK, IS_READING_ROOT};
}

ImmunizeOutcome Failed(ImmunizeOutcome outcome, FileResult cause, ImmunizeStep step) {
  outcome.result = IR_FAILED;
  outcome.cause = cause;
  outcome.failedStep = step;
  return outcome;
}

// Makes the tree (see MakeTree) and tells the outcome.
ImmunizeOutcome Made(ImmunizeOutcome outcome, const std::string& root,
                     const std::string& autorunName, bool makeAutorun) {
  ImmunizeStep step;
  FileResult cause = MakeTree(root, autorunName, makeAutorun, &step);
  return cause == FE_OK ? outcome : Failed(outcome, cause, step);
}

// The page alone, whole, into the Con found and under the name found for it.
ImmunizeOutcome PageWritten(ImmunizeOutcome outcome, const std::string& root,
                            const RootReading& reading) {
  std::string page = root + "/" + reading.autorunName + "/" + reading.innerName + "/" +
                     (reading.pageName.empty() ? IMMUNE_PAGE_NAME : reading.pageName);
  ImmunizeStep step;
  FileError cause = WritePage(ActiveFileLayer(), page, &step);
  outcome.completed = true;
  return cause == FE_OK ? outcome : Failed(outcome, cause, step);
}

// The command line's rules: what is there decides what is done.
ImmunizeOutcome ImmunizeByState(const std::string& root, bool deleteAutorunFiles) {
  ImmunizeOutcome outcome = Outcome(IR_IMMUNIZED);
  outcome.found = ReadRootWithPage(root);
  RootReading reading = outcome.found;
  if (reading.state == RS_UNREADABLE) return Failed(outcome, reading.cause, IS_READING_ROOT);

  if (AutorunFileInTheWay(reading)) {
    if (!deleteAutorunFiles) {
      outcome.result = IR_AUTORUN_FILE;
      return outcome;
    }
    for (const std::string& name : reading.autorunFiles) {
      FileResult cause = ActiveFileLayer().deleteFile(root + "/" + name);
      if (cause != FE_OK) return Failed(outcome, cause, IS_DELETING_AUTORUN_FILE);
    }
    outcome.deletedAutorunFiles = true;
    reading = ReadRootWithPage(root);
    if (reading.state == RS_UNREADABLE) return Failed(outcome, reading.cause, IS_READING_ROOT);
  }

  switch (reading.state) {
    case RS_IMMUNIZED:
      if (reading.page == PS_MISSING || reading.page == PS_CUT_SHORT)
        return PageWritten(outcome, root, reading);
      // With a file beside it deleted, the run did protect the root.
      if (!outcome.deletedAutorunFiles) outcome.result = IR_ALREADY_IMMUNIZED;
      return outcome;
    case RS_PARTIAL:
      // A file or a link under the name Con: the tree cannot be completed.
      if (reading.inner == IK_FILE) return Failed(outcome, FileResult(FE_EXISTS), IS_MAKING_INNER);
      if (reading.inner == IK_LINK) return Failed(outcome, FileResult(FE_LINK), IS_MAKING_INNER);
      outcome.completed = true;
      return Made(outcome, root, reading.autorunName, false);
    case RS_NOT_IMMUNIZED:
      return Made(outcome, root, IMMUNE_AUTORUN_NAME, true);
    default:  // a file that a second reading still finds
      outcome.result = IR_AUTORUN_FILE;
      return outcome;
  }
}

}  // namespace

ImmunizeOutcome ImmunizeRoot(const std::string& root, const ImmunizeOptions& options) {
  if (options.deleteOnly) {
    FileResult cause = ActiveFileLayer().deleteFile(root + IMMUNITY_DIRECTORY);
    return cause == FE_OK ? Outcome(IR_FILE_DELETED)
                          : Failed(Outcome(IR_FILE_DELETED), cause, IS_DELETING_AUTORUN_FILE);
  }
  if (options.readFirst) return ImmunizeByState(root, options.deleteAutorunFiles);
  return Made(Outcome(IR_IMMUNIZED), root, IMMUNE_AUTORUN_NAME, true);
}

FileResult WriteImmunity(const std::string& root) {
  ImmunizeStep step;
  return MakeTree(root, IMMUNE_AUTORUN_NAME, true, &step);
}

FileResult CompleteImmunity(const std::string& root, const std::string& autorunName) {
  ImmunizeStep step;
  return MakeTree(root, autorunName, false, &step);
}

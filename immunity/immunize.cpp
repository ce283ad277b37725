// Making the tree, step by step; the options decide what is read and
// deleted before it.
#include "immunity/immunize.h"

#include "fileio/file_layer.h"
#include "fileio/file_names.h"
#include "immunity/immunity_names.h"

namespace {

// Writes the page's lines into an open file and closes it; *step is where it stopped.
FileResult WriteOpenPage(const FileLayer& files, FileHandle page, ImmunizeStep* step) {
  *step = IS_WRITING_PAGE;
  for (const char* line : PAGE_LINES) {
    FileResult cause = files.writeLine(page, line);
    if (cause != FE_OK) {
      files.closeFile(page);  // what was written stays; the first failure is the one told
      return cause;
    }
  }
  return files.closeFile(page);
}

// A new page inside the open Con.
FileResult WriteNewPage(const FileLayer& files, FolderHandle inner, ImmunizeStep* step) {
  *step = IS_OPENING_PAGE;
  FileHandle page;
  FileResult cause = files.createFile(inner, IMMUNE_PAGE_NAME, &page);
  if (cause != FE_OK) return cause;
  return WriteOpenPage(files, page, step);
}

// Con and the page inside the open Autorun.inf; *step is where it stopped.
FileResult MakeInner(const FileLayer& files, FolderHandle autorun, ImmunizeStep* step) {
  *step = IS_MAKING_INNER;
  OpenFolder inner(files);
  FileResult cause = files.makeFolder(autorun, IMMUNE_INNER_NAME, inner.Receive());
  if (cause != FE_OK) return cause;
  return WriteNewPage(files, inner.get(), step);
}

// The whole tree inside the open root.
FileResult MakeTree(const FileLayer& files, FolderHandle root, ImmunizeStep* step) {
  *step = IS_MAKING_AUTORUN;
  OpenFolder autorun(files);
  FileResult cause = files.makeFolder(root, IMMUNE_AUTORUN_NAME, autorun.Receive());
  if (cause != FE_OK) return cause;
  return MakeInner(files, autorun.get(), step);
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

ImmunizeOutcome Done(ImmunizeOutcome outcome, FileResult cause, ImmunizeStep step) {
  return cause == FE_OK ? outcome : Failed(outcome, cause, step);
}

// The page alone, whole, into the Con found and under the name found for it.
ImmunizeOutcome PageWritten(ImmunizeOutcome outcome, OpenedRoot* opened) {
  const FileLayer& files = opened->files;
  outcome.completed = true;
  ImmunizeStep step = IS_OPENING_PAGE;
  if (opened->inner.get() == NO_FOLDER) return Failed(outcome, FileResult(FE_CHANGED), step);
  // Each step is known only once the call that sets it has returned: the
  // cause is taken first, never in the same call as the step.
  FileResult cause;
  if (opened->reading.page == PS_MISSING) {
    cause = WriteNewPage(files, opened->inner.get(), &step);
    return Done(outcome, cause, step);
  }
  FileHandle page;
  cause = files.rewriteFile(opened->inner.get(), opened->pageEntry, &page);
  if (cause != FE_OK) return Failed(outcome, cause, step);
  cause = WriteOpenPage(files, page, &step);
  return Done(outcome, cause, step);
}

// The command line's rules: what is there decides what is done.
ImmunizeOutcome ImmunizeByState(const std::string& root, bool deleteAutorunFiles) {
  const FileLayer& files = ActiveFileLayer();
  ImmunizeOutcome outcome = Outcome(IR_IMMUNIZED);
  OpenedRoot first(files);
  OpenAndReadRoot(root, true, &first);
  outcome.found = first.reading;
  if (first.reading.state == RS_UNREADABLE) return Failed(outcome, first.reading.cause, IS_READING_ROOT);

  OpenedRoot again(files);
  OpenedRoot* opened = &first;
  if (AutorunFileInTheWay(first.reading)) {
    if (!deleteAutorunFiles) {
      outcome.result = IR_AUTORUN_FILE;
      return outcome;
    }
    for (const DirEntry& entry : first.autorunFiles) {
      FileResult cause = files.deleteFile(first.root.get(), entry);
      if (cause != FE_OK) return Failed(outcome, cause, IS_DELETING_AUTORUN_FILE);
      outcome.deletedAutorunFiles = true;
    }
    OpenAndReadRoot(root, true, &again);
    opened = &again;
    if (again.reading.state == RS_UNREADABLE) return Failed(outcome, again.reading.cause, IS_READING_ROOT);
  }

  const RootReading& reading = opened->reading;
  ImmunizeStep step = IS_READING_ROOT;
  FileResult cause;
  switch (reading.state) {
    case RS_IMMUNIZED:
      if (reading.page == PS_NOT_READ) return Failed(outcome, reading.cause, IS_OPENING_PAGE);
      if (reading.page == PS_MISSING || reading.page == PS_CUT_SHORT) return PageWritten(outcome, opened);
      // With a file beside it deleted, the run did protect the root.
      if (!outcome.deletedAutorunFiles) outcome.result = IR_ALREADY_IMMUNIZED;
      return outcome;
    case RS_PARTIAL:
      // A file or a link under the name Con: the tree cannot be completed.
      if (reading.inner == IK_FILE) return Failed(outcome, FileResult(FE_EXISTS), IS_MAKING_INNER);
      if (reading.inner == IK_LINK) return Failed(outcome, FileResult(FE_LINK), IS_MAKING_INNER);
      outcome.completed = true;
      cause = MakeInner(files, opened->autorun.get(), &step);
      return Done(outcome, cause, step);
    case RS_NOT_IMMUNIZED:
      cause = MakeTree(files, opened->root.get(), &step);
      return Done(outcome, cause, step);
    default:  // a file that a second reading still finds
      outcome.result = IR_AUTORUN_FILE;
      return outcome;
  }
}

bool IsNoFolder(const DirEntry& entry) { return !entry.isDirectory || entry.isLink; }

// The window's forced press: the one file (or link) that reads as
// Autorun.inf, by the name rule; a directory of that name is no file.
FileResult DeleteAutorunFile(const FileLayer& files, const std::string& root) {
  OpenFolder folder(files);
  std::vector<DirEntry> entries;
  FileResult cause = files.openRoot(root, folder.Receive());
  if (cause == FE_OK) cause = files.listFolder(folder.get(), &entries);
  if (cause != FE_OK) return cause;
  const DirEntry* file;
  switch (FindListed(entries, IMMUNE_AUTORUN_NAME, IsNoFolder, &file)) {
    case LM_NOT_LISTED:
      return FileResult(FE_NOT_FOUND);
    case LM_AMBIGUOUS:
      return FileResult(FE_AMBIGUOUS);
    default:
      return files.deleteFile(folder.get(), *file);
  }
}

// The tree made outright in the root, as the window's press makes it.
FileResult MakeTreeAt(const FileLayer& files, const std::string& root, ImmunizeStep* step) {
  *step = IS_MAKING_AUTORUN;
  OpenFolder folder(files);
  FileResult cause = files.openRoot(root, folder.Receive());
  if (cause != FE_OK) return cause;
  return MakeTree(files, folder.get(), step);
}

}  // namespace

ImmunizeOutcome ImmunizeRoot(const std::string& root, const ImmunizeOptions& options) {
  const FileLayer& files = ActiveFileLayer();
  if (options.deleteOnly) {
    FileResult cause = DeleteAutorunFile(files, root);
    return Done(Outcome(IR_FILE_DELETED), cause, IS_DELETING_AUTORUN_FILE);
  }
  if (options.readFirst) return ImmunizeByState(root, options.deleteAutorunFiles);
  ImmunizeStep step;
  FileResult cause = MakeTreeAt(files, root, &step);
  return Done(Outcome(IR_IMMUNIZED), cause, step);
}

FileResult WriteImmunity(const std::string& root) {
  ImmunizeStep step;
  return MakeTreeAt(ActiveFileLayer(), root, &step);
}

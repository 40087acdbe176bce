// Loaded into clang-tidy by tools/tidy, so that its checks' matchers walk our own declarations and leave out those of
// the system headers. clang-tidy drops every finding in a system header anyway, but its matchers still walk all of
// them in every file: the standard library, fmt, GoogleTest and Beast that each file includes, about six seconds of a
// file's check time. The static analyzer is left as it is, and so is every check's view of the system headers' types:
// only the walk that looks for what to check begins at our declarations.
//
// clang-tidy builds one consumer of the parsed file out of several: the matchers' first, then the analyzer's. This
// library stands in for the constructor that joins them (found before the real one, which it then calls) and puts
// the matchers' consumer inside one that narrows what they traverse to the file's top-level declarations outside
// system headers, for the time that they run.
#include <clang/AST/ASTContext.h>
#include <clang/AST/Decl.h>
#include <clang/Basic/SourceManager.h>
#include <clang/Frontend/MultiplexConsumer.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using ConsumerList = std::vector<std::unique_ptr<clang::ASTConsumer>>;
using Constructor = void (*)(clang::MultiplexConsumer*, ConsumerList*);

constexpr const char* kConstructor =
    "_ZN5clang17MultiplexConsumerC2ESt6vectorISt10unique_ptrINS_11ASTConsumerESt14default_deleteIS3_EESaIS6_EE";

// Set while this library builds a consumer of its own, whose base is built by the same constructor.
thread_local bool building = false;

Constructor real() {
    static const auto constructor = reinterpret_cast<Constructor>(dlsym(RTLD_NEXT, kConstructor));
    if (!constructor) {
        std::fprintf(stderr, "tidy: clang-tidy has no %s to narrow its matchers with\n", kConstructor);
        std::abort();
    }
    return constructor;
}

class OwnDeclarationsOnly final : public clang::MultiplexConsumer {
public:
    explicit OwnDeclarationsOnly(ConsumerList inner) : MultiplexConsumer(std::move(inner)) {}

    void HandleTranslationUnit(clang::ASTContext& context) override {
        const clang::SourceManager& sources = context.getSourceManager();
        std::vector<clang::Decl*> own;
        for (clang::Decl* declaration : context.getTranslationUnitDecl()->decls()) {
            if (!sources.isInSystemHeader(declaration->getLocation()))
                own.push_back(declaration);
        }
        context.setTraversalScope(own);
        MultiplexConsumer::HandleTranslationUnit(context);
        context.setTraversalScope({context.getTranslationUnitDecl()});
    }
};

}  // namespace

// The constructor that clang-tidy calls, by its linker name, as clang-tidy 16 links it.
void joinConsumers(clang::MultiplexConsumer* self, ConsumerList* consumers) __asm__(
    "_ZN5clang17MultiplexConsumerC2ESt6vectorISt10unique_ptrINS_11ASTConsumerESt14default_deleteIS3_EESaIS6_EE");

void joinConsumers(clang::MultiplexConsumer* self, ConsumerList* consumers) {
    if (!building && !consumers->empty()) {
        building = true;
        ConsumerList matchers;
        matchers.push_back(std::move(consumers->front()));
        consumers->front() = std::make_unique<OwnDeclarationsOnly>(std::move(matchers));
        building = false;
    }
    real()(self, consumers);
}

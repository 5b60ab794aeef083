/*
 * Reads an effect file into an EffectDescription in one pass over its text, and builds the GLSL of
 * a stage from such a description. ParseEffectFile runs an EffectParser, which pulls tokens from
 * an EffectLexer and adds each parameter, block and technique once it is complete; a pass can
 * therefore name only blocks that stand before it in the file. Passes naming the same two blocks
 * are given the same program. The size of the generated GLSL is checked after the last token,
 * through the same BuildStageSource that callers use. The first error ends the parse and leaves
 * the description empty.
 */
#include "platform/d3dx9/effect_file.h"

#include "platform/files/quoted_text.h"

#include <cassert>
#include <cctype>
#include <cstring>
#include <map>
#include <utility>

namespace {

// One row ties together a type's spelling in the effect file, its GLSL spelling and its enum
// value. ParseParameter searches by the first and GlslTypeName by the last, so a new type needs a
// row here.
struct ParameterTypeName
{
    const char* szEffectName;
    const char* szGlslName;
    EffectParameterType type;
};

constexpr ParameterTypeName kParameterTypes[] = {
    {"float", "float", EffectParameterType::Float},         {"float3", "vec3", EffectParameterType::Float3},
    {"float4", "vec4", EffectParameterType::Float4},        {"float4x4", "mat4", EffectParameterType::Float4x4},
    {"texture", "sampler2D", EffectParameterType::Texture},
};

struct Token
{
    // Empty text marks the end of the file and nothing else, because every other token holds at
    // least one character.
    std::string text;  // an identifier, a punctuation mark, "{{" or empty at the end
    int nLine;
};

// Splits the file into identifiers and punctuation, skipping comments, and hands
// out code blocks whole when asked.
class EffectLexer
{
public:
    explicit EffectLexer(const std::string& text) : m_Text(text) {}

    // Each call moves forward by at least one character until the end. From then on it returns the
    // empty token again and again, so callers may ask once more without harm.
    Token Next()
    {
        SkipSpaceAndComments();
        // The line is taken after the skipping, so it is the line the token stands on, not that of
        // the token before.
        Token token{"", m_nLine};
        if (m_nPos >= m_Text.size())
            return token;
        const char c = m_Text[m_nPos];
        // A run may start with a digit, so "4x" is one token here; IsIdentifier turns it down
        // later. The cast is needed because isalnum is undefined for negative char values.
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
        {
            const size_t nStart = m_nPos;
            while (m_nPos < m_Text.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_Text[m_nPos])) || m_Text[m_nPos] == '_'))
                ++m_nPos;
            token.text = m_Text.substr(nStart, m_nPos - nStart);
        }
        else if (m_Text.compare(m_nPos, 2, "{{") == 0)
        {
            // Tried before single characters; otherwise the mark would come out as two "{" tokens
            // and no code block could open.
            m_nPos += 2;
            token.text = "{{";
        }
        else
        {
            ++m_nPos;
            token.text = std::string(1, c);
        }
        return token;
    }

    // The code after a "{{" up to the next "}}"; false when the file ends first.
    bool ReadCodeBlock(std::string* pCode, int* pFirstLine)
    {
        *pFirstLine = m_nLine;
        // The first "}}" ends the block, even inside GLSL code, so two closing braces of nested
        // GLSL scopes must be written with a space or line break between them.
        const size_t nEnd = m_Text.find("}}", m_nPos);
        if (nEnd == std::string::npos)
            return false;
        *pCode = m_Text.substr(m_nPos, nEnd - m_nPos);
        for (char c : *pCode)
            m_nLine += c == '\n';
        m_nPos = nEnd + 2;
        return true;
    }

private:
    void SkipSpaceAndComments()
    {
        while (m_nPos < m_Text.size())
        {
            const char c = m_Text[m_nPos];
            if (c == '\n')
            {
                ++m_nLine;
                ++m_nPos;
            }
            else if (std::isspace(static_cast<unsigned char>(c)))
            {
                ++m_nPos;
            }
            else if (m_Text.compare(m_nPos, 2, "//") == 0)
            {
                // Stops on the newline without taking it, so that the branch above counts the
                // line.
                while (m_nPos < m_Text.size() && m_Text[m_nPos] != '\n')
                    ++m_nPos;
            }
            else
            {
                return;
            }
        }
    }

    // Only a reference: the text must outlive the lexer.
    const std::string& m_Text;
    size_t m_nPos = 0;
    int m_nLine = 1;
};

// Looking at the first character is enough, since the lexer returns either a whole run of letters,
// digits and underscores or a punctuation mark.
bool IsIdentifier(const std::string& text)
{
    return !text.empty() && (std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_');
}

// A name or token of the file as a message shows it: in quotes, escaped and cut.
std::string Quoted(const std::string& text)
{
    return "'" + QuoteFileText(text) + "'";
}

// Gives, for example, "parameter 'x' is past the limit of 4096 parameters an effect may declare".
std::string PastLimit(const std::string& what, size_t nLimit, const char* szPlural, const char* szVerb)
{
    return what + " is past the limit of " + std::to_string(nLimit) + " " + szPlural + " an effect may " + szVerb;
}

// A recursive descent parser with one method per construct. Each method is called with its first
// token already taken, and returns false after storing a message with Fail. It may leave the
// description half filled then; ParseEffectFile clears it.
class EffectParser
{
public:
    EffectParser(const std::string& text, EffectDescription* pEffect, const EffectLimits& limits)
        : m_Lexer(text), m_pEffect(pEffect), m_Limits(limits)
    {
    }

    bool Parse()
    {
        for (Token token = m_Lexer.Next(); !token.text.empty(); token = m_Lexer.Next())
        {
            bool bParsed = false;
            // Any word other than these two is taken for a parameter type, so an unknown word at
            // the top level is reported by ParseParameter.
            if (token.text == "glsl")
                bParsed = ParseCodeBlock(token);
            else if (token.text == "technique")
                bParsed = ParseTechnique(token);
            else
                bParsed = ParseParameter(token);
            if (!bParsed)
                return false;
        }
        // The lexer is at its end here, so this token only supplies the last line number.
        if (m_pEffect->techniques.empty())
            return Fail(m_Lexer.Next().nLine, "the effect has no technique");
        return CheckProgramSources();
    }

    const std::string& Error() const { return m_Error; }

private:
    bool ParseParameter(const Token& typeToken)
    {
        const ParameterTypeName* pType = nullptr;
        for (const ParameterTypeName& candidate : kParameterTypes)
        {
            if (typeToken.text == candidate.szEffectName)
                pType = &candidate;
        }
        if (!pType)
            return Fail(typeToken.nLine,
                        "expected a parameter type, 'glsl' or 'technique', found " + Quoted(typeToken.text));
        const Token name = m_Lexer.Next();
        if (!IsIdentifier(name.text))
            return Fail(name.nLine, "expected a parameter name after " + Quoted(typeToken.text));
        // This lookup has to come before AddParameter, which asserts that the name is free.
        if (m_pEffect->FindParameter(name.text))
            return Fail(name.nLine, "parameter " + Quoted(name.text) + " is declared twice");
        // Equality is enough because the list grows by one and is checked before each addition:
        // 4096 parameters pass with the default limit and the next one fails.
        if (m_pEffect->parameters.size() == m_Limits.nMaxParameters)
            return Fail(name.nLine,
                        PastLimit("parameter " + Quoted(name.text), m_Limits.nMaxParameters, "parameters", "declare"));
        if (!Expect(";"))
            return false;
        m_pEffect->AddParameter({name.text, pType->type});
        return true;
    }

    bool ParseCodeBlock(const Token& glslToken)
    {
        const Token stageToken = m_Lexer.Next();
        EffectCodeBlock block;
        if (stageToken.text == "common")
            block.stage = EffectStage::Common;
        else if (stageToken.text == "vertex")
            block.stage = EffectStage::Vertex;
        else if (stageToken.text == "fragment")
            block.stage = EffectStage::Fragment;
        else
            return Fail(glslToken.nLine, "expected 'common', 'vertex' or 'fragment' after 'glsl'");

        Token next = m_Lexer.Next();
        // A common block has no name, so next already holds its "{{". For the other stages next is
        // the name, and one more token is read.
        if (block.stage != EffectStage::Common)
        {
            if (!IsIdentifier(next.text))
                return Fail(next.nLine, "expected the name of the " + stageToken.text + " block");
            block.name = next.text;
            next = m_Lexer.Next();
        }
        // Names are looked up within a stage, so a vertex and a fragment block may share one. A
        // second common block is caught here as well.
        if (m_pEffect->FindBlock(block.stage, block.name))
            return Fail(stageToken.nLine,
                        "the " + stageToken.text + " block " + Quoted(block.name) + " is defined twice");
        if (next.text != "{{")
            return Fail(next.nLine, "expected '{{' to open the code block");
        // Must directly follow the reading of "{{", as the code is taken from the lexer's current
        // position.
        if (!m_Lexer.ReadCodeBlock(&block.code, &block.nFirstLine))
            return Fail(next.nLine, "the code block is not closed with '}}'");
        m_pEffect->AddBlock(std::move(block));
        return true;
    }

    bool ParseTechnique(const Token& techniqueToken)
    {
        const Token name = m_Lexer.Next();
        if (!IsIdentifier(name.text))
            return Fail(techniqueToken.nLine, "expected a technique name");
        if (m_pEffect->FindTechnique(name.text))
            return Fail(name.nLine, "technique " + Quoted(name.text) + " is defined twice");
        if (m_pEffect->techniques.size() == m_Limits.nMaxTechniques)
            return Fail(name.nLine,
                        PastLimit("technique " + Quoted(name.text), m_Limits.nMaxTechniques, "techniques", "define"));
        if (!Expect("{"))
            return false;
        EffectTechnique technique{name.text, {}};
        // At the end of the file the token is empty, which is not "pass", so a technique left open
        // fails instead of looping forever.
        for (Token token = m_Lexer.Next(); token.text != "}"; token = m_Lexer.Next())
        {
            if (token.text != "pass")
                return Fail(token.nLine, "expected 'pass' or '}' in technique " + Quoted(name.text));
            EffectPass pass;
            // AssignProgram runs before the push_back, so passes.size() is the place this pass is
            // about to get.
            if (!ParsePass(token, &pass) || !AssignProgram(&pass, technique.passes.size()))
                return false;
            technique.passes.push_back(std::move(pass));
        }
        if (technique.passes.empty())
            return Fail(name.nLine, "technique " + Quoted(name.text) + " has no pass");
        // Added only after its passes are read. Until then techniques.size() is this technique's
        // own future place, which AssignProgram relies on.
        m_pEffect->AddTechnique(std::move(technique));
        return true;
    }

    bool ParsePass(const Token& passToken, EffectPass* pPass)
    {
        const Token name = m_Lexer.Next();
        if (!IsIdentifier(name.text))
            return Fail(passToken.nLine, "expected a pass name");
        pPass->name = name.text;
        pPass->nLine = name.nLine;
        // The count runs through all techniques and is not reset, so splitting passes over more
        // techniques does not get round the limit.
        if (m_nPasses == m_Limits.nMaxPasses)
            return Fail(name.nLine, PastLimit("pass " + Quoted(name.text), m_Limits.nMaxPasses, "passes", "define"));
        ++m_nPasses;
        if (!Expect("{"))
            return false;
        for (Token key = m_Lexer.Next(); key.text != "}"; key = m_Lexer.Next())
        {
            EffectStage stage;
            std::string* pTarget;
            if (key.text == "vertex")
                stage = EffectStage::Vertex, pTarget = &pPass->vertexBlock;
            else if (key.text == "fragment")
                stage = EffectStage::Fragment, pTarget = &pPass->fragmentBlock;
            else
                return Fail(key.nLine, "expected 'vertex', 'fragment' or '}' in pass " + Quoted(pPass->name));
            if (!Expect("="))
                return false;
            const Token block = m_Lexer.Next();
            // Ensures that both names of a finished pass lead to existing blocks, which BlockPlace
            // needs.
            if (!m_pEffect->FindBlock(stage, block.text))
                return Fail(block.nLine,
                            "pass " + Quoted(pPass->name) + " names no " + key.text + " block " + Quoted(block.text));
            *pTarget = block.text;
            if (!Expect(";"))
                return false;
        }
        if (pPass->vertexBlock.empty() || pPass->fragmentBlock.empty())
            return Fail(pPass->nLine, "pass " + Quoted(pPass->name) + " needs both a vertex and a fragment block");
        return true;
    }

    // Gives the pass, the nPass-th of the technique being read, the program of
    // its pair of blocks, made for the first pass that names the pair.
    bool AssignProgram(EffectPass* pPass, size_t nPass)
    {
        const EffectProgram program{BlockPlace(EffectStage::Vertex, pPass->vertexBlock),
                                    BlockPlace(EffectStage::Fragment, pPass->fragmentBlock),
                                    m_pEffect->techniques.size(), nPass, pPass->nLine};
        // If P0 names blocks 1 and 2 it makes program 0, and a later pass with the same pair gets
        // 0 too. A pass with blocks 1 and 3 makes program 1.
        const auto key = std::make_pair(program.nVertexBlock, program.nFragmentBlock);
        const auto found = m_ProgramIndex.find(key);
        if (found != m_ProgramIndex.end())
        {
            pPass->nProgram = found->second;
            return true;
        }
        // Tested only for a new pair, so passes that reuse a program are still accepted when the
        // limit is reached.
        if (m_pEffect->programs.size() == m_Limits.nMaxPrograms)
            return Fail(pPass->nLine, PastLimit("the program of pass " + Quoted(pPass->name) +
                                                    " (a pair of vertex and fragment blocks of its own)",
                                                m_Limits.nMaxPrograms, "programs", "compile"));
        // Read before the push_back, when the size is the place the new program will take.
        pPass->nProgram = m_pEffect->programs.size();
        m_ProgramIndex.emplace(key, pPass->nProgram);
        m_pEffect->programs.push_back(program);
        return true;
    }

    // The distance from the start of the vector is the place. FindBlock must not return null here.
    // Places are kept rather than pointers because a growing vector moves its items, while their
    // places stay the same.
    size_t BlockPlace(EffectStage stage, const std::string& name) const
    {
        return static_cast<size_t>(m_pEffect->FindBlock(stage, name) - m_pEffect->blocks.data());
    }

    // Every parameter is declared in every stage, and parameters may follow the
    // techniques, so the sources are only known once the whole file is read.
    // They are measured as the device will be given them, and at most one
    // program past the limit is built.
    bool CheckProgramSources()
    {
        size_t nBytes = 0;
        for (const EffectProgram& program : m_pEffect->programs)
        {
            nBytes += BuildStageSource(*m_pEffect, m_pEffect->blocks[program.nVertexBlock]).size() +
                      BuildStageSource(*m_pEffect, m_pEffect->blocks[program.nFragmentBlock]).size();
            // The sum is checked after each program, so the work stops soon after the limit. A
            // common block of 100,000 bytes counts twice per program, so under the default
            // 1,048,576 bytes the sixth program fails at the latest.
            if (nBytes > m_Limits.nMaxProgramSourceBytes)
                return Fail(program.nFirstLine, PastLimit("the GLSL of the programs up to the one of this pass",
                                                          m_Limits.nMaxProgramSourceBytes, "bytes", "compile"));
        }
        return true;
    }

    // Takes the next token even when it does not match; that does no harm, as a mismatch ends the
    // parse.
    bool Expect(const char* szText)
    {
        const Token token = m_Lexer.Next();
        if (token.text == szText)
            return true;
        return Fail(token.nLine,
                    std::string("expected '") + szText + "'" +
                        (token.text.empty() ? " before the end of the file" : ", found " + Quoted(token.text)));
    }

    // Returns false so that callers can report and leave in one statement.
    bool Fail(int nLine, const std::string& reason)
    {
        m_Error = "line " + std::to_string(nLine) + ": " + reason;
        return false;
    }

    EffectLexer m_Lexer;
    EffectDescription* m_pEffect;
    const EffectLimits& m_Limits;
    size_t m_nPasses = 0;                                        // in all techniques so far
    std::map<std::pair<size_t, size_t>, size_t> m_ProgramIndex;  // vertex and fragment block to program
    std::string m_Error;
};

template <typename Item>
void AddNamed(std::vector<Item>& items, std::unordered_map<std::string, size_t>& index, Item item)
{
    // The index entry is made first, while items.size() is still the place the item will get and
    // its name has not been moved away.
    const bool bNameWasFree = index.emplace(item.name, items.size()).second;
    assert(bNameWasFree && "the name is taken: look it up first and report the duplicate");
    // With asserts compiled out, a duplicate is dropped and the first item of that name stays, so
    // list and index still agree.
    if (bNameWasFree)
        items.push_back(std::move(item));
}

// Null when the name is unknown. The pointer leads into the vector, so the next addition to that
// list may invalidate it.
template <typename Item>
const Item* FindNamed(const std::vector<Item>& items, const std::unordered_map<std::string, size_t>& index,
                      const std::string& name)
{
    const auto found = index.find(name);
    return found == index.end() ? nullptr : &items[found->second];
}

}  // namespace

void EffectDescription::AddParameter(EffectParameter parameter)
{
    AddNamed(parameters, m_ParameterIndex, std::move(parameter));
}

void EffectDescription::AddBlock(EffectCodeBlock block)
{
    // Each stage has an index of its own, picked by the enum value (0 to 2), while the blocks of
    // all stages share one list.
    NameIndex& index = m_BlockIndex[static_cast<size_t>(block.stage)];
    AddNamed(blocks, index, std::move(block));
}

void EffectDescription::AddTechnique(EffectTechnique technique)
{
    AddNamed(techniques, m_TechniqueIndex, std::move(technique));
}

const EffectParameter* EffectDescription::FindParameter(const std::string& name) const
{
    return FindNamed(parameters, m_ParameterIndex, name);
}

const EffectCodeBlock* EffectDescription::FindBlock(EffectStage stage, const std::string& name) const
{
    return FindNamed(blocks, m_BlockIndex[static_cast<size_t>(stage)], name);
}

const EffectTechnique* EffectDescription::FindTechnique(const std::string& name) const
{
    return FindNamed(techniques, m_TechniqueIndex, name);
}

bool ParseEffectFile(const std::string& text, EffectDescription* pEffect, std::string* pError,
                     const EffectLimits& limits)
{
    *pEffect = EffectDescription();
    // The parser keeps references to the text and the limits, which is sound because it does not
    // outlive this call.
    EffectParser parser(text, pEffect, limits);
    if (parser.Parse())
        return true;
    *pError = parser.Error();
    *pEffect = EffectDescription();
    // On failure the caller gets an empty description, never a partial one; on success *pError is
    // left as it was.
    return false;
}

const char* GlslTypeName(EffectParameterType type)
{
    for (const ParameterTypeName& candidate : kParameterTypes)
    {
        if (candidate.type == type)
            return candidate.szGlslName;
    }
    // Reached only by a value outside the enum, since the table has a row for each enumerator.
    return "float";
}

// The order matters: GLSL needs a name declared before its use, so the uniforms come first, then
// the common code that may use them, then the stage's own code.
std::string BuildStageSource(const EffectDescription& effect, const EffectCodeBlock& stageBlock)
{
    std::string source;
    for (const EffectParameter& parameter : effect.parameters)
        source += std::string("uniform ") + GlslTypeName(parameter.type) + " " + parameter.name + ";\n";
    if (const EffectCodeBlock* pCommon = effect.FindBlock(EffectStage::Common, ""))
        source += "#line " + std::to_string(pCommon->nFirstLine) + "\n" + pCommon->code + "\n";
    source += "#line " + std::to_string(stageBlock.nFirstLine) + "\n" + stageBlock.code + "\n";
    return source;
}

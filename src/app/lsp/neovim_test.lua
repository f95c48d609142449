-- A real client: Neovim starts `fernwick lsp` as the language server of a
-- component, waits for its diagnostics, asks for its document symbols and
-- writes both to a file. Run headless; see neovim_test.cc.
local fernwick = os.getenv('FERNWICK')
local component = os.getenv('COMPONENT')
local output = os.getenv('OUTPUT')
local lines = {}

local function finish(status)
  vim.fn.writefile(lines, output)
  vim.cmd(status == 0 and 'qall!' or 'cquit! ' .. status)
end

local published
local client_id = vim.lsp.start_client({
  name = 'fernwick',
  cmd = { fernwick, 'lsp' },
  root_dir = vim.fn.fnamemodify(component, ':h'),
  init_options = { ShowSectionEnd = false, SortByName = false },
  handlers = {
    ['textDocument/publishDiagnostics'] = function(_, result)
      published = result
    end,
  },
})
if not client_id then
  table.insert(lines, 'the server did not start')
  finish(2)
end

vim.cmd('edit ' .. vim.fn.fnameescape(component))
local buffer = vim.api.nvim_get_current_buf()
vim.lsp.buf_attach_client(buffer, client_id)

if not vim.wait(20000, function() return published ~= nil end, 10) then
  table.insert(lines, 'no diagnostics arrived')
  finish(3)
end
table.insert(lines, 'diagnostics:')
for _, d in ipairs(published.diagnostics) do
  table.insert(lines, string.format('%d:%d-%d:%d %s %s %s: %s', d.range.start.line, d.range.start.character,
    d.range['end'].line, d.range['end'].character, d.severity, d.source, d.code, d.message))
end

local answers = vim.lsp.buf_request_sync(buffer, 'textDocument/documentSymbol',
  { textDocument = vim.lsp.util.make_text_document_params(buffer) }, 20000)
local answer = answers and answers[client_id]
if not answer or answer.err then
  table.insert(lines, 'no document symbols: ' .. vim.inspect(answer))
  finish(4)
end
table.insert(lines, 'symbols:')
local function outline(symbols, depth)
  for _, s in ipairs(symbols) do
    table.insert(lines, string.format('%s%d %s %d-%d', string.rep('  ', depth), s.kind, s.name,
      s.range.start.line, s.range['end'].line))
    outline(s.children or {}, depth + 1)
  end
end
outline(answer.result, 0)

vim.lsp.stop_client(client_id)
vim.wait(5000, function() return vim.lsp.client_is_stopped(client_id) end, 10)
finish(0)

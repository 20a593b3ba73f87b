-- The page stands alone: a link to another file of the repository (release.md and the like)
-- would lead nowhere, so it keeps only its text. Links within the page and web addresses stay.
function Link(link)
  local target = link.target
  if target:match('^#') or target:match('^https?://') then
    return nil
  end
  return link.content
end
